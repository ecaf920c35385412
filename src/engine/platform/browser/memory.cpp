#include "engine/platform/memory.h"

namespace engine::platform {

// The page's memory only grows; there is nothing to give back.
void ReturnFreedMemory() {}

}  // namespace engine::platform
