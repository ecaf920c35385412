#pragma once

namespace engine::platform {

// How many background threads a pool of the engine may start: the cores but
// one on the desktop; the browser build's pre-started worker pool.
unsigned BackgroundThreads();

}  // namespace engine::platform
