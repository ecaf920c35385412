/*
 * Keeps typed preferences in memory and mirrors them to one SQLite table. Open loads the rows into
 * a map of values, which is all the getters look at. Setters and deletes change that map and also
 * record the change in a pending map, which Save replays in one transaction and clears once the
 * commit succeeds. With no database open the same paths work, but Save just forgets the pending
 * changes. All of this state sits in a single Store, and the public methods take its mutex.
 */
#include "engine/storage/player_prefs.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <variant>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/platform/storage_sync.h"

namespace engine {

namespace {

// The index doubles as the type column, so keep the order.
using PrefValue = std::variant<int, float, std::string>;

// The state of the one store in the process; mutex guards every other field. A null db means
// memory-only mode.
struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    std::string file;
    std::unordered_map<std::string, PrefValue> values;  // with unsaved changes applied
    std::unordered_map<std::string, std::optional<PrefValue>> pending;  // nullopt: deleted
    // Save empties the table before it applies pending, so while this is set pending holds only
    // changes made after DeleteAll.
    bool pendingDeleteAll = false;
};

// Does not lock: callers take the mutex before they touch the other fields.
Store& S() {
    static Store store;
    return store;
}

// SQLite leaves the handle null when it could not allocate one, and then there is nothing to ask
// for a message.
std::string DbError(sqlite3* db, const std::string& what) {
    return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// error may be null when the caller does not need the reason. SQLite allocates msg, so it goes
// back through sqlite3_free, which accepts null.
bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    if (error) *error = std::string(sql) + ": " + (msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    return false;
}

// The caller holds the mutex. Also resets a store that has no database, so Open can call it first
// and every later failure there leaves an empty memory-only store.
void CloseLocked(Store& s) {
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
    s.file.clear();
    s.values.clear();
    s.pending.clear();
    s.pendingDeleteAll = false;
}

// The caller holds the mutex. A key has one pending entry, so setting it three times saves one
// row, and setting it after a delete replaces the delete.
void SetLocked(const std::string& key, PrefValue v) {
    Store& s = S();
    s.values[key] = v;
    s.pending[key] = std::move(v);
}

// Takes the mutex itself, unlike SetLocked and CloseLocked, so it must not be called with the
// mutex held. get_if gives null for another type: after SetInt("volume", 1), GetFloat("volume",
// 0.5f) returns 0.5.
template <class T>
T GetLocked(const std::string& key, const T& def) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

// Binds and runs one statement for reuse in a loop.
bool Step(sqlite3_stmt* st) {
    // The caller has bound the parameters. rc is kept from the step itself; the reset is needed
    // before the statement can be bound again, and clearing drops the pointers to the caller's
    // strings.
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

}  // namespace

// The new handle stays in a local until the whole table is read. Each failing path closes it and
// returns with s.db still null.
Status PlayerPrefs::Open(const std::string& dbFile) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);

    std::string parent = std::filesystem::path(dbFile).parent_path().string();
    if (!parent.empty()) {
        Status made = Files::CreateDirectories(parent);
        if (!made) return made;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string err = DbError(db, "cannot open preferences " + dbFile);
        // A failed open can still hand back a handle, which has to be closed; a null one is
        // accepted.
        sqlite3_close_v2(db);
        return Status::Fail(err);
    }
    // Waits up to 2000 ms for a lock held by another connection before giving up with a busy
    // error.
    sqlite3_busy_timeout(db, 2000);
    std::string err;
    // WAL: a save appends to the log and a torn append is simply ignored on the
    // next open. NORMAL still syncs at checkpoints, enough for never-torn.
    // The value column has no declared type so "007" stays text and 5.0 stays real.
    // Between checkpoints the log is kept to about 1 MB (256 pages) and is cut
    // back to 256 KB when it starts over, so a long session without a pause
    // does not leave a large file behind.
    if (!Exec(db, "PRAGMA journal_mode=WAL", &err) || !Exec(db, "PRAGMA synchronous=NORMAL", &err) ||
        !Exec(db, "PRAGMA wal_autocheckpoint=256", &err) || !Exec(db, "PRAGMA journal_size_limit=262144", &err) ||
        !Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
              "type INTEGER NOT NULL, value)",
              &err)) {
        sqlite3_close_v2(db);
        return Status::Fail("cannot open preferences " + dbFile + ": " + err);
    }

    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) !=
        SQLITE_OK) {
        err = DbError(db, "cannot read preferences " + dbFile);
        sqlite3_close_v2(db);
        return Status::Fail(err);
    }
    std::unordered_map<std::string, PrefValue> loaded;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) continue;
        // The byte count is asked for after the text, as SQLite requires, and keeps keys with
        // embedded zero bytes whole.
        std::string key(reinterpret_cast<const char*>(k),
                        static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        // These numbers are the positions in PrefValue that Save wrote: 0 int, 1 float, 2 string.
        switch (sqlite3_column_int(st, 1)) {
            case 0:
                loaded[key] = static_cast<int>(sqlite3_column_int64(st, 2));
                break;
            case 1:
                loaded[key] = static_cast<float>(sqlite3_column_double(st, 2));
                break;
            case 2: {
                const unsigned char* t = sqlite3_column_text(st, 2);
                std::string text = t ? std::string(reinterpret_cast<const char*>(t),
                                                   static_cast<std::size_t>(
                                                       sqlite3_column_bytes(st, 2)))
                                     : std::string();
                loaded[key] = std::move(text);
                break;
            }
            default:
                // The key reads as absent, but its row stays in the file until the key is set or
                // deleted and saved, because Save touches only pending keys unless DeleteAll was
                // called.
                Log::Warning("preferences: key \"" + key + "\" has an unknown type, ignored");
        }
    }
    sqlite3_finalize(st);
    // The loop ends on any code but a row, so only SQLITE_DONE means that all rows were read. A
    // partly loaded set is thrown away.
    if (rc != SQLITE_DONE) {
        err = DbError(db, "cannot read preferences " + dbFile);
        sqlite3_close_v2(db);
        return Status::Fail(err);
    }
    s.db = db;
    s.file = dbFile;
    s.values = std::move(loaded);
    return Status::Ok();
}

Status PlayerPrefs::OpenDefault() { return Open(DataFolder::Combine("prefs.db")); }

void PlayerPrefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // Checked before CloseLocked, which clears both.
    if (!s.pending.empty() || s.pendingDeleteAll)
        Log::Warning("preferences closed with unsaved changes; they are dropped");
    CloseLocked(s);
}

bool PlayerPrefs::IsOpen() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.db != nullptr;
}

int PlayerPrefs::GetInt(const std::string& key, int def) { return GetLocked<int>(key, def); }

float PlayerPrefs::GetFloat(const std::string& key, float def) {
    return GetLocked<float>(key, def);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    return GetLocked<std::string>(key, def);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(S().mutex);
    SetLocked(key, value);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(S().mutex);
    SetLocked(key, value);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(S().mutex);
    SetLocked(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // After DeleteAll, a key that is not in values needs no delete of its own. If it was set
    // since, erase returns 1 and the line below replaces the pending set, which would otherwise
    // bring the key back on Save.
    if (s.values.erase(key) == 0 && s.pendingDeleteAll) return;
    s.pending[key] = std::nullopt;
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    // Earlier changes are covered by emptying the table; replaying them afterwards would restore
    // deleted keys.
    s.pending.clear();
    s.pendingDeleteAll = true;
}

Status PlayerPrefs::Save() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.db) {
        // There is no file to write to. The values stay readable, and only the record of what to
        // save is dropped.
        s.pending.clear();
        s.pendingDeleteAll = false;
        return Status::Ok();
    }
    if (s.pending.empty() && !s.pendingDeleteAll) return Status::Ok();

    std::string err;
    // IMMEDIATE takes the write lock now, so a busy database fails here, before any row is
    // changed.
    if (!Exec(s.db, "BEGIN IMMEDIATE", &err)) return Status::Fail("cannot save preferences: " + err);
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    bool ok = sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)",
                                 -1, &put, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) ==
                  SQLITE_OK;
    // Must come before the loop, or it would remove the rows the loop writes.
    if (ok && s.pendingDeleteAll) ok = Exec(s.db, "DELETE FROM prefs", &err);
    for (auto it = s.pending.begin(); ok && it != s.pending.end(); ++it) {
        const std::string& key = it->first;
        if (!it->second) {
            // SQLITE_STATIC makes SQLite use the bytes in place. They belong to the pending entry,
            // which stays unchanged until after the commit.
            sqlite3_bind_text(del, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = Step(del);
            continue;
        }
        const PrefValue& v = *it->second;
        sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(put, 2, static_cast<int>(v.index()));
        if (const int* i = std::get_if<int>(&v))
            sqlite3_bind_int64(put, 3, *i);
        else if (const float* f = std::get_if<float>(&v))
            sqlite3_bind_double(put, 3, static_cast<double>(*f));
        else {
            const std::string& t = std::get<std::string>(v);
            sqlite3_bind_text(put, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        }
        ok = Step(put);
    }
    if (ok && err.empty()) ok = Exec(s.db, "COMMIT", &err);
    // Read before the finalize and rollback calls, which may replace the connection's message.
    if (!ok && err.empty()) err = sqlite3_errmsg(s.db);
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (!ok) {
        // No error is asked for, so the first failure stays the one reported. pending is left as
        // it was for the next Save.
        Exec(s.db, "ROLLBACK", nullptr);
        return Status::Fail("cannot save preferences " + s.file + ": " + err);
    }
    s.pending.clear();
    s.pendingDeleteAll = false;
    platform::StorageChanged();
    return Status::Ok();
}

// Covers committed data only; changes still pending need a Save first.
Status PlayerPrefs::Checkpoint() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.db) return Status::Ok();
    // TRUNCATE waits for nothing here (this is the only connection) and leaves
    // a log of zero bytes; the database stays whole whenever a kill lands.
    const int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) return Status::Fail(DbError(s.db, "cannot checkpoint preferences " + s.file));
    return Status::Ok();
}

std::uintmax_t PlayerPrefs::WalBytes() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.db) return 0;
    std::error_code ec;
    // SQLite names the log after the database with "-wal" added. A missing log sets ec and counts
    // as 0.
    const auto size = std::filesystem::file_size(s.file + "-wal", ec);
    return ec ? 0 : size;
}

}  // namespace engine
