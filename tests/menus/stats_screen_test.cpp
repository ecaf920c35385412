// The statistics screen: reached from the tab bar and from home, it shows what
// the memory records hold.
#include <gmock/gmock.h>

#include "core/learning_stats.h"
#include "core/memory_records.h"
#include "engine/core/transform.h"
#include "engine/storage/player_prefs.h"
#include "menu_fixture.h"

namespace quiz::testing {
namespace {

constexpr const char* kScreen = "#main_canvas/StatsScreen/Scroll/Content";

class StatsScreenTest : public MenuFixture {
protected:
    // The records are stored here, before a test calls LoadMenu, so they are in place when the
    // screen is opened.
    void SetUp() override {
        MenuFixture::SetUp();
        // The first call fetches the clock and the second reads it. Using the records' own clock
        // keeps today_ on the same day count as the code under test.
        now_ = MemoryRecords::Clock()();
        today_ = MemoryRecords::DayNumber(now_);
        MemoryRecords::Places flags;
        // France has 2 right of 4, which gives Europe 50%. Peru adds 2 of 2 outside Europe, so
        // "all" shows 4 of 6, or 67%: the answers are pooled, where averaging the two places would
        // give 75%.
        flags["france"] = {4, 2, now_, {3, 5}, true};
        flags["peru"] = {2, 2, now_, {3, 5}, true};
        engine::PlayerPrefs::SetString(MemoryRecords::Key(QuizMode::Flag), MemoryRecords::WritePlaces(flags));
        engine::PlayerPrefs::SetString(MemoryRecords::kConfusionsKey,
                                       MemoryRecords::WriteConfusions({{QuizMode::Country, "chad", "romania", 2},
                                                                       {QuizMode::Flag, "romania", "chad", 1},
                                                                       {QuizMode::Flag, "monaco", "indonesia", 1}}));
        engine::PlayerPrefs::SetString(MemoryRecords::kDaysKey,
                                       MemoryRecords::WriteDays({{today_, {6, 4}}, {today_ - 1, {3, 3}}, {today_ - 40, {9, 9}}}));
    }
    // Day29 is today and lower numbers lie further back, to Day0. The chart must be loaded, and a
    // day without answers still has its bar, with height 0.
    float BarHeight(int day) {
        return h.Find(std::string(kScreen) + "/PerDay/Chart/Day" + std::to_string(day))->rectTransform()->rect().height;
    }
    std::int64_t now_ = 0;
    int today_ = 0;
};

TEST_F(StatsScreenTest, OpensFromTheTabAndFromHomeAndShowsTheRecords) {
    LoadMenu(Content({"europe", "all"}));
    ASSERT_TRUE(h.Tap("#main_canvas/TabBar/StatsTab"));
    h.Step(0.2f);
    const std::string screen = kScreen;
    // Today and yesterday have answers and the day before has none, so the run is 2.
    EXPECT_EQ(h.Text(screen + "/Summary/Streak"), "Days in a row: 2");
    // 6 + 3 + 9: the total includes the day that is too old for the chart.
    EXPECT_EQ(h.Text(screen + "/Summary/Answers"), "Answers: 18");
    EXPECT_EQ(h.Text(screen + "/Accuracy/Region_all/Cell_Flag"), "67%");
    EXPECT_EQ(h.Text(screen + "/Accuracy/Region_europe/Cell_Flag"), "50%");
    // No Map answers are stored, and that shows as a dash, not as 0%.
    EXPECT_EQ(h.Text(screen + "/Accuracy/Region_europe/Cell_Map"), "–");
    // Bars: today holds the most, a day without answers none, 40 days ago is off the chart.
    EXPECT_GT(BarHeight(29), BarHeight(29 - 1));
    EXPECT_FLOAT_EQ(BarHeight(0), 0);
    // A pair counts whichever way round and in whichever mode it was mixed up.
    EXPECT_EQ(h.Text(screen + "/Confusions/Pair0/AName"), "Chad");
    EXPECT_EQ(h.Text(screen + "/Confusions/Pair0/BName"), "Romania");
    // Two from Country plus one from Flag, which puts this pair ahead of Monaco and Indonesia with
    // one.
    EXPECT_EQ(h.Text(screen + "/Confusions/Pair0/Count"), "×3");
    EXPECT_NE(h.Find(screen + "/Confusions/Pair1"), nullptr);
    // Three stored entries make two rows, because the first two are the same pair.
    EXPECT_EQ(h.Find(screen + "/Confusions/Pair2"), nullptr);

    h.Key("escape");
    h.Step(0.2f);
    EXPECT_TRUE(h.Find("#main_canvas/HomeScreen")->activeInHierarchy());
    ASSERT_TRUE(h.Tap("#main_canvas/HomeScreen/MainButtons/Stats"));
    h.Step(0.2f);
    EXPECT_TRUE(h.Find("#main_canvas/StatsScreen")->activeInHierarchy());
}

TEST(LearningStats, APlaceIsKnownOnlyWhenEveryModeItWasAskedInIsRemembered) {
    constexpr std::int64_t kNow = 1'800'000'000;
    ReviewPlanner::Records records;
    // Peru and Chile have equal Flag records, so only Peru's weaker Map record can set them apart.
    // Chad has no answers and is left out of the result altogether.
    records[QuizMode::Flag] = {{"peru", {1, 1, kNow, {3.7, 5}, true}}, {"chile", {1, 1, kNow, {3.7, 5}, true}}};
    records[QuizMode::Map] = {{"peru", {1, 0, kNow, {0.5, 7}, false}}, {"chad", {0, 0, 0, {}, false}}};
    EXPECT_EQ(LearningStats::MasteryByPlace(records, kNow),
              (std::map<std::string, Mastery>{{"chile", Mastery::Known}, {"peru", Mastery::Learning}}));
    // Nothing is stored in between: the same record drops from Known to Learning just by being
    // looked at 30 days later.
    EXPECT_EQ(LearningStats::MasteryByPlace(records, kNow + 30 * 86400).at("chile"), Mastery::Learning);
    // Four days ending at day 12 are 9, 10, 11 and 12, oldest first. Days without a record give 0,
    // and the first number of each pair, the answers, is the one counted.
    EXPECT_EQ(LearningStats::AnswersPerDay({{10, {4, 1}}, {12, {2, 2}}}, 12, 4), (std::vector<int>{0, 4, 0, 2}));
}

}  // namespace
}  // namespace quiz::testing
