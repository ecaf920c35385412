/*
 * Hands out the header's version constant through a plain function.
 */
#include "core/game_version.h"

namespace quiz {
const char* GameVersion() { return kGameVersion; }
}  // namespace quiz
