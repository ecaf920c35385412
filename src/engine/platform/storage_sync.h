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

// SQLite's journal for the preference store. Desktop: WAL, a save appends to the
// log and a torn append is ignored on the next open. Browser: every commit
// copies each changed file whole, and a log growing to megabytes between
// checkpoints would be copied every time; there the database is changed in
// place with its journal in memory, and the copy, one IndexedDB transaction,
// cannot tear.
const char* PreferencesJournalMode();

}  // namespace engine::platform
