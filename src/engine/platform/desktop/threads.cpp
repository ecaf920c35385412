/*
 * Sizes pools from the core count: 8 gives 7, unknown (0) gives 1.
 */
#include "engine/platform/threads.h"

#include <thread>

namespace engine::platform {

unsigned BackgroundThreads() {
    const unsigned hw = std::thread::hardware_concurrency();
    return hw > 1 ? hw - 1 : 1u;
}

}  // namespace engine::platform
