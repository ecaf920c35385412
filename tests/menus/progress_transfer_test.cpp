// Progress out to one file and back: a round trip restores everything, and a
// damaged or older file takes what it can and changes nothing else.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/level_data.h"
#include "core/daily_record.h"
#include "core/game_settings.h"
#include "core/memory_records.h"
#include "core/save_manager.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "menus/progress_transfer.h"
#include "support/temp_dir.h"

namespace quiz {
namespace {

using nlohmann::json;
using Sections = std::vector<std::string>;

// A player with a bit of everything: coins, a run, a star, a mistake, memory.
class ProgressTransferTest : public ::testing::Test {
protected:
    // The export and the snapshot are taken last, from the same filled state, so exported_ and
    // before_ describe the same player. Anything written after those two lines would be in
    // neither, and the comparisons would no longer cover it.
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        ASSERT_TRUE(engine::PlayerPrefs::Open(tmp_ / "prefs.db").ok());
        saves_ = std::make_unique<SaveManager>(&settings_, tmp_ / "saves.json");
        saves_->SetCoinsData(345);
        LevelInfo info;
        info.directoryName = "europe_Flag";
        info.currentLevel = 4;
        saves_->SetDirectoryState(info);
        LevelDataListWrapper queue;
        queue.Levels = {{"france", {"italy", "chad"}, "flag_france"}, {"peru", {"chile"}, "flag_peru"}};
        // Index 1 is the last of the two levels, so the exported queue is still valid; the damaged
        // case moves it to 9.
        queue.CurrentLevelIndex = 1;
        engine::PlayerPrefs::SetString(QuestionQueueStore::Key("europe_Flag"), QuestionQueueStore::ToText(queue));
        engine::PlayerPrefs::SetInt("l_europe_Flag", 2);
        engine::PlayerPrefs::SetInt("comp_asia_Capital", 1);
        MemoryRecords::Places places;
        // Three answers, two of them right. The damaged case raises the second number to 9, above
        // the first, which no real record can reach.
        places["peru"] = {3, 2, 1'800'000'000, {4.5, 6.25}, true};
        engine::PlayerPrefs::SetString(MemoryRecords::Key(QuizMode::Map), MemoryRecords::WritePlaces(places));
        engine::PlayerPrefs::SetString(MemoryRecords::kConfusionsKey,
                                       MemoryRecords::WriteConfusions({{QuizMode::Country, "chad", "romania", 2}}));
        engine::PlayerPrefs::SetString(MemoryRecords::kDaysKey, MemoryRecords::WriteDays({{20800, {12, 9}}}));
        DailyRecord daily;
        daily.Begin(3);
        daily.rights = {1, 0, 1};
        daily.modes = {1, 2, 5};
        daily.bestStreak = 6;
        daily.Stage();
        exported_ = ProgressTransfer::Export(*saves_);
        before_ = Snapshot();
    }
    // gtest calls this before the fixture's members are destroyed, so prefs close while tmp_ still
    // exists.
    void TearDown() override { engine::PlayerPrefs::Close(); }

    // Everything an import may touch, as text per section.
    std::map<std::string, std::string> Snapshot() const {
        // The map keys must match the names in ProgressTransfer::kSections, because the damage
        // test looks each one up with at(), which throws on a missing key. The -1 defaults tell an
        // absent key from a stored 0: the numbers in "progress" read 2|1|4 after SetUp and 0|-1|1
        // after Overwrite.
        return {{"coins", std::to_string(saves_->GetCoins())},
                {"progress", engine::PlayerPrefs::GetString(QuestionQueueStore::Key("europe_Flag")) + "|" +
                                 std::to_string(engine::PlayerPrefs::GetInt("l_europe_Flag", -1)) + "|" +
                                 std::to_string(engine::PlayerPrefs::GetInt("comp_asia_Capital", -1)) + "|" +
                                 std::to_string(saves_->GetDirectoryState("europe_Flag").currentLevel)},
                {"memory", engine::PlayerPrefs::GetString(MemoryRecords::Key(QuizMode::Map))},
                {"confusions", engine::PlayerPrefs::GetString(MemoryRecords::kConfusionsKey)},
                {"days", engine::PlayerPrefs::GetString(MemoryRecords::kDaysKey)},
                {"daily", engine::PlayerPrefs::GetString(DailyRecord::kPrefKey)}};
    }
    // Another player's state over every section.
    void Overwrite() {
        // Each section has to end up different from what SetUp stored. If a value were the same in
        // both states, a test could not tell a restored section from one that was left alone.
        saves_->SetCoinsData(7);
        LevelInfo info;
        info.directoryName = "europe_Flag";
        info.currentLevel = 1;
        saves_->SetDirectoryState(info);
        engine::PlayerPrefs::DeleteKey(QuestionQueueStore::Key("europe_Flag"));
        engine::PlayerPrefs::SetInt("l_europe_Flag", 0);
        // This key is in neither the export nor Snapshot, so the round trip checks for it
        // separately: merging the file into the present state would leave it behind.
        engine::PlayerPrefs::SetInt("comp_na_Flag", 1);
        engine::PlayerPrefs::DeleteKey("comp_asia_Capital");
        engine::PlayerPrefs::SetString(MemoryRecords::Key(QuizMode::Map), "{}");
        engine::PlayerPrefs::SetString(MemoryRecords::kConfusionsKey, "[]");
        engine::PlayerPrefs::SetString(MemoryRecords::kDaysKey, "{}");
        DailyRecord other;
        other.Begin(2);
        other.Stage();
    }

    // Members are destroyed in reverse order, so saves_ goes before the settings it points to and
    // before the directory its file lives in.
    TempDir tmp_;
    GameSettings settings_;
    std::unique_ptr<SaveManager> saves_;
    std::string exported_;
    std::map<std::string, std::string> before_;
};

TEST_F(ProgressTransferTest, ARoundTripRestoresEverySection) {
    Overwrite();
    const ImportReport report = ProgressTransfer::Import(exported_, *saves_);
    EXPECT_TRUE(report.read);
    // Comparing vectors checks the order of the section names as well as their presence.
    EXPECT_EQ(report.taken, (Sections{"coins", "progress", "memory", "confusions", "days", "daily"}));
    EXPECT_TRUE(report.refused.empty());
    EXPECT_TRUE(report.missing.empty());
    EXPECT_EQ(Snapshot(), before_);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("comp_na_Flag"));  // the file's stars replace ours
}

// One way to spoil a good export. The damage function edits the parsed file in place, and a
// section named in neither list is expected to come back in full.
struct DamagedCase {
    const char* what;
    std::function<void(json&)> damage;
    Sections refused;
    Sections missing;
};

TEST_F(ProgressTransferTest, ADamagedOrOlderFileTakesWhatReadsWholeAndLeavesTheRest) {
    const DamagedCase cases[] = {
        {"negative coins", [](json& f) { f["coins"] = -5; }, {"coins"}, {}},
        {"a queue index past its end", [](json& f) { f["progress"]["categories"]["europe_Flag"]["queue"]["CurrentLevelIndex"] = 9; },
         {"progress"}, {}},
        {"an unknown category", [](json& f) { f["progress"]["categories"]["mars_Flag"] = json::object(); }, {"progress"}, {}},
        {"a level record of the wrong type", [](json& f) { f["progress"]["levelsInfo"][0]["currentLevel"] = "four"; },
         {"progress"}, {}},
        {"rights above answers", [](json& f) { f["memory"]["Map"]["peru"][1] = 9; }, {"memory"}, {}},
        {"a confusion in no mode", [](json& f) { f["confusions"][0][0] = "Hat"; }, {"confusions"}, {}},
        {"days as a list", [](json& f) { f["days"] = json::array(); }, {"days"}, {}},
        {"daily rights as text", [](json& f) { f["daily"]["rights"] = "all"; }, {"daily"}, {}},
        {"daily as a number", [](json& f) { f["daily"] = 4; }, {"daily"}, {}},
        {"an older file without memory", [](json& f) {
             // The version number stays as exported, so this case tests absence alone: a section
             // that isn't there is reported as missing, not as refused.
             f.erase("memory");
             f.erase("confusions");
             f.erase("days");
             f.erase("daily");
         }, {}, {"memory", "confusions", "days", "daily"}},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round's import brought most sections back, so each round starts by
        // replacing them again. The snapshot has to follow this and precede the import.
        Overwrite();
        const auto untouched = Snapshot();
        // A fresh parse for each case keeps one case's damage out of the next.
        json file = json::parse(exported_);
        c.damage(file);
        const ImportReport report = ProgressTransfer::Import(file.dump(), *saves_);
        // A bad section does not make the file unreadable: read speaks for the file as a whole,
        // refused and missing for its sections.
        EXPECT_TRUE(report.read);
        EXPECT_EQ(report.refused, c.refused);
        EXPECT_EQ(report.missing, c.missing);
        const auto now = Snapshot();
        for (const char* section : ProgressTransfer::kSections) {
            // The section is a const char* but the lists hold std::string, so std::count compares
            // the text and not the pointers.
            const bool kept = std::count(c.refused.begin(), c.refused.end(), section) ||
                              std::count(c.missing.begin(), c.missing.end(), section);
            // With negative coins, coins stay at the 7 from Overwrite while the other five
            // sections return to before_. A section is taken whole or not at all: a queue index of
            // 9 also leaves l_europe_Flag at 0, although its own value in the file was fine.
            EXPECT_EQ(now.at(section), kept ? untouched.at(section) : before_.at(section)) << section;
        }
    }
}

TEST_F(ProgressTransferTest, AFileThatIsNoProgressFileChangesNothing) {
    // These three differ from a good export in a single header field, so a rejection can only come
    // from that field.
    json newer = json::parse(exported_);
    newer["version"] = ProgressTransfer::kVersion + 1;
    json oldest = json::parse(exported_);
    oldest["version"] = 0;
    json foreign = json::parse(exported_);
    foreign["format"] = "something-else";
    // The first three texts are empty, cut off in mid-object, and an array instead of an object.
    // The cut-off one already names coins, which must not be taken from it.
    for (const std::string& text : {std::string(), std::string("{\"coins\": 5"), std::string("[1,2]"), newer.dump(),
                                    oldest.dump(), foreign.dump()}) {
        // Starting from a state unlike the export makes any section that slipped through visible
        // in the snapshot.
        Overwrite();
        const auto untouched = Snapshot();
        const ImportReport report = ProgressTransfer::Import(text, *saves_);
        EXPECT_FALSE(report.read) << text.substr(0, 40);
        EXPECT_TRUE(report.taken.empty());
        EXPECT_EQ(Snapshot(), untouched);
    }
}

}  // namespace
}  // namespace quiz
