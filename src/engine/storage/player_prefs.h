#pragma once
#include <cstdint>
#include <string>

#include "engine/core/result.h"

namespace engine {

// The key-value preference store: ints, floats and strings by key, kept in a SQLite
// file. Every change lives in memory until Save(), which writes all of them in one
// transaction, so a crash loses at most the unsaved changes and never tears the file.
//
// Until Open() succeeds the store works in memory only (nothing is ever written),
// which lets unit tests of game code use it without a file. Main thread only.
class PlayerPrefs {
public:
    // Opens (creating if needed) the database file and loads its keys. Replaces
    // whatever the store held before, unsaved changes included. On failure the
    // store is left in memory-only mode, empty.
    static Status Open(const std::string& dbFile);
    // "prefs.db" in the persistent data folder.
    static Status OpenDefault();
    // Closes the file without saving and goes back to an empty memory-only store.
    static void Close();
    static bool IsOpen();

    // A key stored as another type reads as the default.
    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.f);
    static std::string GetString(const std::string& key, const std::string& def = "");

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Commits every change since the last Save. On failure the changes stay pending
    // (reads still see them) and the next Save tries again.
    static Status Save();
    // Copies the committed changes into the database file and empties the
    // write-ahead log (a save appends to it; without this it only grows to the
    // size of SQLite's automatic checkpoint and stays there). For pauses and the
    // quit: it syncs the file, so it costs more than a Save.
    static Status Checkpoint();
    // Size in bytes of the write-ahead log next to the open file (0 without one).
    static std::uintmax_t WalBytes();
};

}  // namespace engine
