/*
 * Asks glibc to release free heap pages, with no top padding kept.
 */
#include "engine/platform/memory.h"

#include <malloc.h>

namespace engine::platform {

void ReturnFreedMemory() { malloc_trim(0); }

}  // namespace engine::platform
