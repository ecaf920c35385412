/*
 * Converts the player's progress to JSON text and back. Export gathers coins and level records
 * from the save manager and the rest from the preference-backed stores, each under its own
 * section. Import checks the file's header, then handles the sections independently: a section is
 * parsed completely before anything of it is written, so a damaged one leaves its stored data
 * untouched. The report tells which sections were taken, refused or missing.
 */
#include "menus/progress_transfer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/country_content.h"
#include "content/level_data.h"
#include "core/category_key.h"
#include "core/daily_record.h"
#include "core/memory_records.h"
#include "core/save_manager.h"
#include "engine/json/record.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"

namespace quiz {

namespace {

using nlohmann::ordered_json;

// Every category key a run can be stored under.
std::vector<std::string> CategoryKeys() {
    std::vector<std::string> keys;
    // Region first, then mode, so a key reads like "europe_Flag". Import accepts only keys from
    // this list, so it must cover every category that Export writes.
    for (const char* region : kRegionKeys)
        for (QuizMode mode : kQuizModes) keys.push_back(std::string(region) + "_" + QuizModeName(mode));
    return keys;
}

// For "europe_Flag" the mistakes lie under "l_europe_Flag" and the completed value under
// "comp_europe_Flag". These are keys of stored data, so changing a prefix would cut players off
// from their saved values.
std::string MistakesKey(const std::string& category) { return "l_" + category; }
std::string CompletedKey(const std::string& category) { return "comp_" + category; }

std::optional<ordered_json> Parse(std::string_view text) {
    // The false turns off the library's exceptions; malformed text comes back as a discarded
    // value, which becomes nullopt.
    ordered_json v = ordered_json::parse(text, nullptr, false);
    if (v.is_discarded()) return std::nullopt;
    return v;
}

ordered_json ExportProgress(const SaveManager& saves) {
    ordered_json progress;
    // The stores give text, which is parsed again so that it nests as JSON and not as a quoted
    // string. The result is dereferenced directly, which relies on the stores writing valid JSON.
    progress["levelsInfo"] = (*Parse(engine::json::ToJson(saves.saveData)))["levelsInfo"];
    ordered_json categories = ordered_json::object();
    for (const std::string& key : CategoryKeys()) {
        ordered_json entry = ordered_json::object();
        if (auto queue = QuestionQueueStore::Load(key)) entry["queue"] = *Parse(QuestionQueueStore::ToText(*queue));
        // Testing for the key keeps a stored 0 apart from no value at all: the 0 is exported,
        // while an absent value is left out and gets deleted on import.
        if (engine::PlayerPrefs::HasKey(MistakesKey(key)))
            entry["mistakes"] = engine::PlayerPrefs::GetInt(MistakesKey(key));
        if (engine::PlayerPrefs::HasKey(CompletedKey(key)))
            entry["completed"] = engine::PlayerPrefs::GetInt(CompletedKey(key));
        if (!entry.empty()) categories[key] = std::move(entry);
    }
    progress["categories"] = std::move(categories);
    return progress;
}

// The upper limit lies below the 32-bit maximum of 2,147,483,647, so the later conversions to int
// cannot overflow. 120 passes; -1, 2.5 and 3000000000 are refused.
bool IsSmallCount(const ordered_json& v) {
    return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 1'000'000'000;
}

// A whole progress section, checked before anything of it is applied.
struct ProgressSection {
    std::vector<LevelInfo> levels;
    struct Entry {
        std::optional<LevelDataListWrapper> queue;
        std::optional<int> mistakes, completed;
    };
    std::map<std::string, Entry> categories;
};

// All or nothing: one unknown category, unreadable queue or bad count refuses the whole section,
// so runs and level records from a half-read file are never mixed with those already here. The
// contains tests must stay ahead of the lookups, because [] on a const JSON object requires the
// key to exist.
std::optional<ProgressSection> ReadProgress(const ordered_json& v) {
    if (!v.is_object() || !v.contains("levelsInfo") || !v["levelsInfo"].is_array() || !v.contains("categories") ||
        !v["categories"].is_object())
        return std::nullopt;
    ProgressSection out;
    ordered_json levelsOnly;
    // Only the level list is handed to the save data reader, so no other field of the section can
    // reach it.
    levelsOnly["levelsInfo"] = v["levelsInfo"];
    auto levels = engine::json::FromJson<DataToSave>(levelsOnly.dump());
    if (!levels) return std::nullopt;
    out.levels = std::move(levels).value().levelsInfo;
    const auto known = CategoryKeys();
    for (const auto& [key, entry] : v["categories"].items()) {
        if (std::find(known.begin(), known.end(), key) == known.end() || !entry.is_object()) return std::nullopt;
        ProgressSection::Entry e;
        if (entry.contains("queue")) {
            e.queue = QuestionQueueStore::FromText(entry["queue"].dump());
            if (!e.queue) return std::nullopt;
        }
        // Both counts follow the same rule: an absent one stays empty, and one out of range
        // refuses the section.
        for (auto [name, field] : {std::pair{"mistakes", &e.mistakes}, std::pair{"completed", &e.completed}}) {
            if (!entry.contains(name)) continue;
            if (!IsSmallCount(entry[name])) return std::nullopt;
            *field = entry[name].get<int>();
        }
        out.categories[key] = std::move(e);
    }
    return out;
}

void ApplyProgress(const ProgressSection& p, SaveManager& saves) {
    saves.saveData.levelsInfo = p.levels;
    // The file's runs replace every run here, so no category keeps a run the file does not know.
    for (const std::string& key : CategoryKeys()) {
        auto it = p.categories.find(key);
        const ProgressSection::Entry none;
        // A category the file lacks is treated as an empty entry, so its three keys are deleted.
        // If the file holds only "europe_Flag" with mistakes 1, then "l_europe_Flag" becomes 1,
        // its queue and completed value go, and every other category is cleared.
        const ProgressSection::Entry& e = it == p.categories.end() ? none : it->second;
        if (e.queue)
            engine::PlayerPrefs::SetString(QuestionQueueStore::Key(key), QuestionQueueStore::ToText(*e.queue));
        else
            engine::PlayerPrefs::DeleteKey(QuestionQueueStore::Key(key));
        if (e.mistakes)
            engine::PlayerPrefs::SetInt(MistakesKey(key), *e.mistakes);
        else
            engine::PlayerPrefs::DeleteKey(MistakesKey(key));
        if (e.completed)
            engine::PlayerPrefs::SetInt(CompletedKey(key), *e.completed);
        else
            engine::PlayerPrefs::DeleteKey(CompletedKey(key));
    }
}

}  // namespace

std::string ProgressTransfer::DefaultPath() { return engine::DataFolder::Combine(kFileName); }

std::string ProgressTransfer::Export(const SaveManager& saves) {
    ordered_json out;
    out["format"] = kFormat;
    out["version"] = kVersion;
    out["coins"] = saves.GetCoins();
    out["progress"] = ExportProgress(saves);
    ordered_json memory = ordered_json::object();
    for (QuizMode mode : kQuizModes)
        memory[QuizModeName(mode)] = *Parse(MemoryRecords::WritePlaces(MemoryRecords::Load(mode)));
    out["memory"] = std::move(memory);
    out["confusions"] = *Parse(MemoryRecords::WriteConfusions(MemoryRecords::LoadConfusions()));
    out["days"] = *Parse(MemoryRecords::WriteDays(MemoryRecords::LoadDays()));
    out["daily"] = *Parse(DailyRecord::Load().ToJson());
    return out.dump(2);
}

ImportReport ProgressTransfer::Import(std::string_view text, SaveManager& saves) {
    ImportReport report;
    auto file = Parse(text);
    // Versions from 1 to kVersion are accepted, so with kVersion at 1 a file marked 0 or 2 is
    // turned away. A missing version is looked up as null, which is not an integer and fails the
    // same way.
    if (!file || !file->is_object() || file->value("format", "") != kFormat || !(*file)["version"].is_number_integer() ||
        (*file)["version"].get<int>() < 1 || (*file)["version"].get<int>() > kVersion)
        return report;
    report.read = true;

    // Notes an absent section as missing and returns null, which skips its block. A present one
    // ends in take, so each section name lands in exactly one of the report's lists.
    auto section = [&](const char* name) -> const ordered_json* {
        if (!file->contains(name)) {
            report.missing.push_back(name);
            return nullptr;
        }
        return &(*file)[name];
    };
    auto take = [&](const char* name, bool ok) { (ok ? report.taken : report.refused).push_back(name); };

    if (const auto* coins = section("coins")) {
        const bool ok = IsSmallCount(*coins);
        if (ok) saves.SetCoinsData(coins->get<std::int32_t>());
        take("coins", ok);
    }
    if (const auto* progress = section("progress")) {
        auto read = ReadProgress(*progress);
        if (read) ApplyProgress(*read, saves);
        take("progress", read.has_value());
    }
    if (const auto* memory = section("memory")) {
        // Modes are collected here first and stored only when all have parsed, so one damaged mode
        // refuses the section without changing the others.
        std::map<QuizMode, MemoryRecords::Places> modes;
        bool ok = memory->is_object();
        for (QuizMode mode : kQuizModes) {
            if (!ok) break;
            const char* name = QuizModeName(mode);
            // A mode the file does not mention counts as empty places, which then replace what is
            // stored for it; it does not make the section damaged.
            auto places = memory->contains(name) ? MemoryRecords::ParsePlaces((*memory)[name].dump())
                                                 : std::optional<MemoryRecords::Places>(MemoryRecords::Places{});
            ok = places.has_value();
            if (ok) modes[mode] = std::move(*places);
        }
        if (ok)
            for (const auto& [mode, places] : modes)
                engine::PlayerPrefs::SetString(MemoryRecords::Key(mode), MemoryRecords::WritePlaces(places));
        take("memory", ok);
    }
    if (const auto* confusions = section("confusions")) {
        auto read = MemoryRecords::ParseConfusions(confusions->dump());
        // The parsed value is written out again, not the file's own text, so the store holds the
        // form its own writer produces.
        if (read) engine::PlayerPrefs::SetString(MemoryRecords::kConfusionsKey, MemoryRecords::WriteConfusions(*read));
        take("confusions", read.has_value());
    }
    if (const auto* days = section("days")) {
        auto read = MemoryRecords::ParseDays(days->dump());
        if (read) engine::PlayerPrefs::SetString(MemoryRecords::kDaysKey, MemoryRecords::WriteDays(*read));
        take("days", read.has_value());
    }
    if (const auto* daily = section("daily")) {
        auto read = daily->is_object() ? DailyRecord::FromJson(daily->dump())
                                       : engine::Result<DailyRecord>::Fail("not an object");
        // Here the stored record is an input too: it goes into Imported together with the one
        // read, and the result is staged.
        if (read) DailyRecord::Imported(DailyRecord::Load(), *read).Stage();
        take("daily", read.ok());
    }
    return report;
}

}  // namespace quiz
