/*
 * Keeps the progress record in memory and moves it between two stores: saves.json, written as
 * hexadecimal or plain JSON, and a journal entry in the preferences. Loading reads the file,
 * tolerating either format, then lets a differing journal copy replace it, and last corrects the
 * mask paths. Saving runs the other way: journal first, then the file through the background
 * writer. Parsing from both stores meets in StringToStruct, which also repairs an out-of-range
 * coin balance. An existing, non-empty file that yields no record is moved aside if possible, and
 * a fresh record takes its place.
 */
#include "core/save_manager.h"
#include "core/game_settings.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/json/record.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"

namespace quiz {
namespace {

// Accepts both cases although ToHex writes upper case only, so 'B' and 'b' both give 11. Any other
// character gives -1, which DecryptJson turns into a failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// UTC, so names made from it sort by time whatever the device's time zone. The resolution is one
// second, which is why SetAside still has to check for a name already taken.
std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

SaveManager::SaveManager(const GameSettings* settings) : SaveManager(settings, DefaultPath()) {}

SaveManager::SaveManager(const GameSettings* settings, std::string filePath)
    : path(std::move(filePath)), settings_(settings) {
    // Runs in the body because loading reads path and settings_, which must both be set by then.
    saveData = LoadDataFromJson();
}

SaveManager::~SaveManager() { engine::FileWriter::WaitFor(path); }

std::string SaveManager::DefaultPath() { return engine::DataFolder::Combine("saves.json"); }

bool SaveManager::Check(const std::string& filePath) { return engine::Files::Exists(filePath); }

engine::Status SaveManager::Save() { return SaveDataToJson(); }

// Without an open preference store nothing is staged. The journal holds plain compact JSON
// whatever debugButton says; only the file changes format.
void SaveManager::StageJournal() const {
    if (engine::PlayerPrefs::IsOpen()) engine::PlayerPrefs::SetString(kJournalKey, engine::json::ToJson(saveData));
}

// A journal left behind after saves.json is deleted would bring the old progress back at the next
// load, because PreferCommitted uses it when the file is missing.
void SaveManager::DropJournal() {
    // With no journal there is nothing to commit, so the preferences are not saved needlessly.
    if (!engine::PlayerPrefs::HasKey(kJournalKey)) return;
    engine::PlayerPrefs::DeleteKey(kJournalKey);
    if (auto st = engine::PlayerPrefs::Save(); !st) engine::Log::Error("Preferences not saved: " + st.error());
}

// Nothing here measures age: any difference makes the journal win. That is sound only because
// SaveDataToJson commits the journal before it queues the file, so keep that order.
DataToSave SaveManager::PreferCommitted(DataToSave fromFile, bool fileFound) {
    if (!engine::PlayerPrefs::IsOpen() || !engine::PlayerPrefs::HasKey(kJournalKey)) return fromFile;
    // StringToStruct clamps coins here just as it does for the file, so an oversized balance held
    // by both does not count as a difference.
    auto committed = StringToStruct(engine::PlayerPrefs::GetString(kJournalKey));
    if (!committed) {
        engine::Log::Error("The progress kept with the preferences is unreadable (" + committed.error() +
                           "); using saves.json");
        return fromFile;
    }
    // Both records go through the same serializer, so indentation or hexadecimal form in the file
    // cannot make equal records look different.
    if (engine::json::ToJson(*committed) == engine::json::ToJson(fromFile)) return fromFile;
    engine::Log::Warning(std::string(fileFound ? "saves.json is older than" : "saves.json is missing; using") +
                         " the progress committed with the preferences" +
                         (fileFound ? "; using the committed copy" : ""));
    DataToSave chosen = std::move(committed).value();
    const std::string json = engine::json::ToJson(chosen, true);
    // Brings the file back in step at once, in the format the next load tries first, without the
    // background writer. A failed write is only logged: the chosen record is still returned.
    const auto st = (settings_ && settings_->debugButton) ? engine::Files::WriteAtomic(path, json) : EncryptJson(json, path);
    if (!st) engine::Log::Error("saves.json could not be written: " + st.error());
    return chosen;
}

// Without settings a new record starts with 0 coins.
DataToSave SaveManager::Fresh() const { return DataToSave(settings_ ? settings_->startCoins : 0); }

// Two digits for each byte, high half first: '{' is 0x7B and becomes "7B". The output is exactly
// twice as long as the input.
std::string SaveManager::ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.resize(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, and shifting it would
        // give a negative index into kDigits.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[2 * i] = kDigits[b >> 4];
        out[2 * i + 1] = kDigits[b & 0xF];
    }
    return out;
}

engine::Status SaveManager::EncryptJson(std::string_view json, const std::string& filePath) {
    return engine::Files::WriteAtomic(filePath, ToHex(json));
}

// Reverses ToHex and parses the result, so "7B7D" becomes "{}" before parsing. Success means both
// steps worked; ReadFile relies on a failure here to tell the two file formats apart.
engine::Result<DataToSave> SaveManager::DecryptJson(std::string_view hex) {
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // Must come before hex[i + 1] is read. For "7B7" the buffer has one byte, and the lone
        // third digit would also be stored past its end.
        if (i + 1 >= hex.size()) return engine::Result<DataToSave>::Fail("odd number of hexadecimal digits");
        const int hi = HexDigit(hex[i]);
        const int lo = HexDigit(hex[i + 1]);
        // A plain JSON object stops here at its first character, since '{' is no hexadecimal
        // digit.
        if (hi < 0 || lo < 0)
            return engine::Result<DataToSave>::Fail("not a hexadecimal digit at " + std::to_string(hi < 0 ? i : i + 1));
        bytes[i / 2] = static_cast<char>((hi << 4) | lo);
    }
    return StringToStruct(bytes);
}

// Parses normally first and looks at the coins only after a failure. If clamping them does not
// help, the caller gets the error of the first attempt, which describes the original text.
engine::Result<DataToSave> SaveManager::StringToStruct(std::string_view text) {
    auto read = engine::json::FromJson<DataToSave>(text);
    if (read) return read;
    // A balance beyond what the record can hold (a hand edit, an older build that
    // let it wrap) stops at the nearest storable balance instead of costing the
    // whole record.
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    // The parse above reports bad syntax by a discarded value instead of an exception; that value
    // is not an object, so it leaves here too.
    if (!j.is_object() || !j.contains("coinsCount") || !j["coinsCount"].is_number()) return read;
    const auto& coins = j["coinsCount"];
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    std::int32_t clamped = 0;
    // The library counts unsigned values as integers too, so they are tested first and excluded
    // from the signed test. 3000000000 is unsigned and becomes 2147483647; -3000000000 is signed
    // and becomes -2147483648. Numbers too long for 64 bits, such as 1 followed by 30 zeros, are
    // parsed as floating point and reach the last two tests.
    if (coins.is_number_unsigned() && coins.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax))
        clamped = kMax;
    else if (coins.is_number_integer() && !coins.is_number_unsigned() && coins.get<std::int64_t>() < kMin)
        clamped = kMin;
    else if (coins.is_number_float() && coins.get<double>() > kMax)
        clamped = kMax;
    else if (coins.is_number_float() && coins.get<double>() < kMin)
        clamped = kMin;
    else
        return read;  // in range: something else is wrong with the record
    // coins refers into j, so its text must be taken before the next line overwrites the value.
    const std::string stored = coins.dump();
    j["coinsCount"] = clamped;
    auto again = engine::json::FromJson<DataToSave>(j.dump());
    if (!again) return read;
    // The file and the committed copy may both hold it: one line says it.
    static std::string lastReported;
    // Only the last reported value is remembered, for all stores together; a different value is
    // reported again.
    if (lastReported != stored) {
        engine::Log::Warning("coinsCount " + stored + " is beyond the storable balance: " + std::to_string(clamped));
        lastReported = stored;
    }
    return again;
}

void SaveManager::SetAside(const char* reason) {
    std::string target = path + ".unreadable-" + TimeStamp();
    // Two files set aside within the same second would share a name; the second gets "-1", the
    // next "-2", so an earlier copy is not replaced.
    for (int n = 1; std::filesystem::exists(target); ++n) target = path + ".unreadable-" + TimeStamp() + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        engine::Log::Error("saves.json could not be read (" + std::string(reason) + ") and could not be moved to " +
                           target + ": " + ec.message());
        return;
    }
    // Set only after the move succeeded, so LastSetAsidePath never names a file that was not
    // created.
    setAsidePath_ = target;
    engine::Log::Error("saves.json could not be read (" + std::string(reason) + "); kept as " + target +
                       ", starting with a new record");
}

// Returns the record without touching saveData; the caller assigns it, as the constructor does.
DataToSave SaveManager::LoadDataFromJson() {
    setAsidePath_.clear();
    // Asked before ReadFile, which may move the file away. The log message in PreferCommitted
    // would otherwise call an unreadable file missing.
    const bool found = engine::Files::Exists(path);
    DataToSave data = PreferCommitted(ReadFile(), found);
    // Comes after the choice so that it covers whichever copy won. The corrected paths are in
    // memory only and reach the disk with the next save.
    ResolveMaskPaths(data);
    return data;
}

void SaveManager::ResolveMaskPaths(DataToSave& data) {
    // maskPath is stored whole, so a data folder that was moved or restored
    // elsewhere still names the old one. The mask lives next to this record:
    // take its file name in the current folder. The erasure mode still reads
    // only its own question's file there, so nothing outside can be reached.
    for (LevelInfo& e : data.levelsInfo) {
        if (e.maskPath.empty()) continue;
        const std::string name = std::filesystem::path(e.maskPath).filename().string();
        // A path ending in a slash has an empty file name; joined to the data folder, these names
        // would point at a folder and not at a mask.
        if (name.empty() || name == "." || name == "..") continue;  // left for the erasure mode to refuse
        const std::string here = engine::DataFolder::Combine(name);
        if (here == e.maskPath) continue;
        engine::Log::Warning("maskPath " + e.maskPath + " of " + e.directoryName +
                             " is not in the data folder; using " + here);
        e.maskPath = here;
    }
}

DataToSave SaveManager::ReadFile() {
    if (!engine::Files::Exists(path)) return Fresh();
    auto read = engine::Files::ReadAllText(path);
    if (!read) {
        // The file has to be moved before a fresh record is returned, because the next save writes
        // to the same path.
        SetAside(read.error().c_str());
        return Fresh();
    }
    const std::string& text = *read;
    // The same condition chooses the format in SaveDataToJson. The other format is tried as well,
    // so a file written before the setting changed still loads.
    const bool plainFirst = settings_ && settings_->debugButton;
    if (plainFirst) {
        if (auto plain = StringToStruct(text)) return std::move(plain).value();
        if (auto hex = DecryptJson(text)) return std::move(hex).value();
        // An empty file holds nothing worth recovering, so it is logged but not set aside.
        if (text.empty())
            engine::Log::Error("saves.json is empty; starting with a new record");
        else
            SetAside("neither plain nor hexadecimal JSON of a progress record");
        return Fresh();
    }
    if (auto hex = DecryptJson(text)) return std::move(hex).value();
    if (!StringToStruct(text)) {
        if (text.empty())
            engine::Log::Error("saves.json is empty; starting with a new record");
        else
            SetAside("neither hexadecimal nor plain JSON of a progress record");
        return Fresh();
    }
    // An older plain file: convert it in place, then read the converted form back.
    if (auto st = EncryptJson(text, path); !st) engine::Log::Error("saves.json conversion failed: " + st.error());
    if (auto again = engine::Files::ReadAllText(path)) {
        if (auto hex = DecryptJson(*again)) return std::move(hex).value();
    }
    return Fresh();
}

engine::Status SaveManager::SaveDataToJson() {
    // The committed copy first: a kill before the file is written leaves the
    // newer record where the next load looks first.
    if (engine::PlayerPrefs::IsOpen()) {
        StageJournal();
        // A failure here does not stop the save: the file is still queued below.
        if (auto st = engine::PlayerPrefs::Save(); !st) engine::Log::Error("Preferences not saved: " + st.error());
    }
    // The text is built now and handed over whole, so later changes to saveData cannot mix into
    // the queued write.
    std::string json = engine::json::ToJson(saveData, true);
    if (!(settings_ && settings_->debugButton)) json = ToHex(json);
    engine::FileWriter::WriteAtomicLater(path, std::move(json), "saves.json could not be written: ");
    // Ok means the write was queued, not that it reached the disk.
    return engine::Status::Ok();
}

void SaveManager::SetDirectoryState(const LevelInfo& current) {
    LevelInfo copy = current;  // `current` may be an entry of the list itself
    // Compares with the copy because `current` may be shifted or destroyed during the erase. Every
    // entry of that name goes, so exactly one remains after the push.
    std::erase_if(saveData.levelsInfo, [&](const LevelInfo& e) { return e.directoryName == copy.directoryName; });
    saveData.levelsInfo.push_back(std::move(copy));
}

// Returns a copy either way: changes to it count only after SetDirectoryState puts it back. Use
// IsCategorySaved to tell a stored entry from a fresh one.
LevelInfo SaveManager::GetDirectoryState(const std::string& name) const {
    for (const auto& e : saveData.levelsInfo) {
        if (e.directoryName == name) return e;
    }
    LevelInfo fresh;
    fresh.directoryName = name;
    fresh.currentLevel = 1;
    fresh.isNewRecord = true;
    return fresh;
}

// A category is listed because it has an entry. The order is that of the list, with the one most
// recently passed to SetDirectoryState last.
std::vector<std::string> SaveManager::GetUnlockedDirectories() const {
    std::vector<std::string> out;
    out.reserve(saveData.levelsInfo.size());
    for (const auto& e : saveData.levelsInfo) out.push_back(e.directoryName);
    return out;
}

bool SaveManager::IsCategorySaved(const std::string& name) const {
    return std::any_of(saveData.levelsInfo.begin(), saveData.levelsInfo.end(),
                       [&](const LevelInfo& e) { return e.directoryName == name; });
}

// Changes memory only; the reset is lost unless the record is staged or saved afterwards.
void SaveManager::ResetLetters() {
    for (auto& e : saveData.levelsInfo) e.lettersOppened = 0;
}

// Text that cannot be parsed gives a failure rather than false, so check the result before using
// its value. Hexadecimal text is not accepted.
engine::Result<bool> SaveManager::Compare(std::string_view other) const {
    auto parsed = StringToStruct(other);
    if (!parsed) return engine::Result<bool>::Fail(parsed.error());
    return engine::Result<bool>::Ok(saveData.Equals(*parsed));
}

}  // namespace quiz
