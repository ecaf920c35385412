#include "engine/platform/storage_sync.h"

#include <emscripten.h>

namespace engine::platform {

// The page (web/index.html) owns the copy to IndexedDB: it runs one FS.syncfs at
// a time and runs another when a change came in meanwhile.
void StorageChanged() {
    MAIN_THREAD_ASYNC_EM_ASM({ if (Module.geoquizStorage) Module.geoquizStorage.changed(); });
}

const char* PreferencesJournalMode() { return "MEMORY"; }

}  // namespace engine::platform
