#pragma once
// The player's progress: one DataToSave in memory, mirrored in saves.json in the
// persistent data folder. Changes stay in memory until Save(), which hands the
// file to the engine's background writer: the frame never waits for the disk,
// and a store going away (a quit) waits for its last write.
//
// Progress is kept in two files: this record (coins, hint state) and the
// preference store (question queues, lives). Two files cannot be replaced in one
// step, so while the preference store has a file the record also travels in it,
// under kJournalKey: every coin change stages the record there, and whichever
// preference save comes next (a queue advance, a mistake) commits coins and
// progress in one transaction. Save() commits the record there before it hands
// saves.json to the writer, so the committed copy is never older than the file;
// a load that finds them different takes the committed copy and rewrites the file.
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "engine/core/result.h"

namespace quiz {

class GameSettings;

class SaveManager {
public:
    DataToSave saveData;
    std::string path;

    // Reads the file at once. `settings` must outlive the store: startCoins and
    // debugButton are read from it whenever they matter.
    explicit SaveManager(const GameSettings* settings);
    SaveManager(const GameSettings* settings, std::string filePath);
    ~SaveManager();
    SaveManager(const SaveManager&) = default;
    SaveManager& operator=(const SaveManager&) = default;

    static std::string DefaultPath();
    static bool Check(const std::string& filePath);

    static constexpr const char* kJournalKey = "saves_journal";

    engine::Status Save();
    // Puts the record into the preference store's pending changes (no disk write).
    void StageJournal() const;
    // Forgets the committed copy (the saves file was deleted on purpose).
    static void DropJournal();
    DataToSave LoadDataFromJson();
    // Writes json as upper-case hexadecimal digits of its UTF-8 bytes, atomically.
    static engine::Status EncryptJson(std::string_view json, const std::string& filePath);
    static engine::Result<DataToSave> DecryptJson(std::string_view hex);
    // Queues the write; a failure is logged when it happens.
    engine::Status SaveDataToJson();

    // Moves (or adds) the category's entry to the end of the list.
    void SetDirectoryState(const LevelInfo& current);
    // The category's entry, or a fresh level-1 record (not stored) for an unknown one.
    LevelInfo GetDirectoryState(const std::string& name) const;
    void SetCoinsData(std::int32_t coins) { saveData.coinsCount = coins; }
    std::int32_t GetCoins() const { return saveData.coinsCount; }
    std::vector<std::string> GetUnlockedDirectories() const;
    bool IsCategorySaved(const std::string& name) const;
    void ResetLetters();
    void SetAds(bool value) { saveData.ads = value; }
    bool GetAds() const { return saveData.ads; }

    // Whether the local record is at least as far as the plain-JSON copy `other`.
    engine::Result<bool> Compare(std::string_view other) const;
    static engine::Result<DataToSave> StringToStruct(std::string_view text);

    static std::string ToHex(std::string_view bytes);
    // Where an unreadable saves file was put aside by the last load, or "".
    const std::string& LastSetAsidePath() const { return setAsidePath_; }

private:
    DataToSave Fresh() const;
    DataToSave ReadFile();
    // The record from the file, or the committed copy when that one is newer.
    DataToSave PreferCommitted(DataToSave fromFile, bool fileFound);
    // Stored mask paths are taken by file name in the current data folder.
    static void ResolveMaskPaths(DataToSave& data);
    // Keeps a file that could not be read next to the original before anything
    // can overwrite it, so a damaged save can still be recovered by hand.
    void SetAside(const char* reason);

    const GameSettings* settings_;
    std::string setAsidePath_;
};

}  // namespace quiz
