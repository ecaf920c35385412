#pragma once
#include <cstddef>

namespace engine::platform {

// Gives memory the program freed back to the system. The allocator keeps freed
// blocks for reuse, and after a burst of big ones (a fade's copies, a scene's
// pictures) that is megabytes the program no longer uses. Costs about a
// millisecond: for after big frees, not for every frame.
void ReturnFreedMemory();

}  // namespace engine::platform
