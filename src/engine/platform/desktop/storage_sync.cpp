#include "engine/platform/storage_sync.h"

namespace engine::platform {

// Files::WriteAtomic flushes and renames, and SQLite commits to its file: a
// change is on disk when the call returns, nothing to copy.
void StorageChanged() {}

const char* PreferencesJournalMode() { return "WAL"; }

}  // namespace engine::platform
