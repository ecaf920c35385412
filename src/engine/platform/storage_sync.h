#pragma once

namespace engine::platform {

// The data folder's files are the platform's business past the write: on the
// desktop a finished write is on disk; in the browser the data folder is a
// memory file system copied to the page's IndexedDB, and every change must be
// copied out before the tab can die. The browser build also copies it out when
// the page is hidden or closed, after telling the game it pauses (which saves
// what it holds back).

// Something under the data folder changed (a file written or deleted, the
// preference store committed). Any thread; cheap; the copy runs soon after.
void StorageChanged();

}  // namespace engine::platform
