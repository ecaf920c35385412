#include "engine/platform/threads.h"

namespace engine::platform {

// Threads are Web Workers started with the page (the link's PTHREAD_POOL_SIZE):
// one made later needs the page's event loop to start, which a main thread
// waiting for it never gives back. The resource loaders, the picture scaler's
// helpers, the file writer, the film-mask saver and the download writers fit in
// the pool together.
unsigned BackgroundThreads() { return 2; }

}  // namespace engine::platform
