// The home screen's daily card and the daily result, on the real menu scene,
// with "today" fixed by the --today option and daily runs settled by hand.
#include <gmock/gmock.h>

#include "core/daily_record.h"
#include "core/daily_schedule.h"
#include "core/daily_share.h"
#include "engine/core/application.h"
#include "engine/services/clipboard.h"
#include "engine/storage/player_prefs.h"
#include "loading/game_startup.h"
#include "menu_fixture.h"
#include "popups/generic_popup_controller.h"

namespace quiz::testing {
namespace {

// Checks the home screen's daily card, the result popup and the daily statistics with the date set
// to the day of challenge 5. SetUp puts in that date and a handler that records planned runs in
// opened instead of playing them; TearDown restores what was there. Tests build a DailyRecord with
// Played or by hand, write it with Store before LoadMenu, and then read the texts on screen. The
// result popup also needs WithPopups, which comes after LoadMenu because it attaches to gc.
constexpr const char* kCard = "#main_canvas/HomeScreen/DailyCard";
constexpr const char* kPopup = "#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content/DailyResultPopup";

class DailyCardTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        saved_ = engine::Application::options();
        auto options = engine::CommandLine::Parse({"--today", "2027-01-05T10:00:00"});  // challenge #5
        ASSERT_TRUE(options);
        engine::Application::SetOptions(*options);
        handler_ = PlannedRunHandler();
        PlannedRunHandler() = [this](const PlannedRun& run) { opened.push_back(run); };
        engine::Clipboard::Clear();
        DailyRecord::TakeFinishedDay();
    }
    // The recording handler captures this, so the former one must be back before the fixture is
    // destroyed. The popup is unregistered before the base TearDown; for tests that never called
    // WithPopups this changes nothing.
    void TearDown() override {
        PlannedRunHandler() = handler_;
        engine::Application::SetOptions(saved_);
        GameStartup::SetPopup(nullptr);
        MenuFixture::TearDown();
    }
    void Store(const DailyRecord& r) { engine::PlayerPrefs::SetString(DailyRecord::kPrefKey, r.ToJson()); }
    // Feeds the answers through Take, the first ones right and the rest wrong. Played(5, 10, 7) is
    // a finished day with 7 right, while Played(5, 4, 2) stops after 4 answers and so stays in
    // progress.
    static DailyRecord Played(int day, int answered, int right) {
        DailyRecord r;
        r.Begin(day);
        for (int i = 0; i < answered; ++i) {
            SettledAnswer a;
            a.runKey = DailySchedule::RunKey(day);
            a.mode = QuizMode::Capital;
            a.right = i < right;
            r.Take(a);
        }
        return r;
    }
    std::string Text(const std::string& child) { return h.Text(std::string(kCard) + "/" + child); }
    // A missing Play object counts as not playable rather than crashing the test.
    bool Playable() {
        auto* play = h.Find(std::string(kCard) + "/Play");
        return play && play->GetComponent<engine::Button>()->interactable();
    }
    // Needs a loaded menu, as the controller becomes a component of gc's object. The two frames
    // let it start before a test looks for a popup.
    void WithPopups() {
        auto* popups = gc->gameObject()->AddComponent<GenericPopupController>();
        GameStartup::SetPopup(popups);
        h.StepFrames(2);
    }

    std::vector<PlannedRun> opened;

private:
    engine::CommandLine saved_;
    std::function<void(const PlannedRun&)> handler_;
};

TEST_F(DailyCardTest, ShowsTodaysStateAndTheCountdown) {
    // Only lastPlayedDay is set: day 6 lies after today's day 5, which is how a clock set back
    // shows itself.
    DailyRecord clockBack;
    clockBack.lastPlayedDay = 6;
    struct Case {
        const char* name;
        DailyRecord record;
        const char* status;
        const char* action;
        bool playable;
    };
    const Case cases[] = {
        {"new", DailyRecord{}, "10 questions, one try", "Play", true},
        {"yesterday done", Played(4, 10, 9), "10 questions, one try", "Play", true},
        {"in progress", Played(5, 4, 2), "In progress: 4/10", "Continue", true},
        {"done", Played(5, 10, 7), "Done: 7/10", "Result", true},
        {"clock set back",
         clockBack,
         "Your clock shows a day before your last challenge (#6). Set the right date to play.",
         "Play",
         false},
    };
    // Each case overwrites the stored record and loads the menu again, so no case builds on the
    // card of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.record);
        LoadMenu();
        EXPECT_EQ(Text("Title"), "Daily challenge #5");
        EXPECT_EQ(Text("Status"), c.status);
        EXPECT_EQ(Text("Play/Label"), c.action);
        EXPECT_EQ(Playable(), c.playable);
        // From 10:00 to midnight is 14 hours. The pattern also takes 13, because a moment later
        // the card reads 13:59:59.
        EXPECT_THAT(Text("Countdown"), ::testing::MatchesRegex("Next in 1[34]:[0-5][0-9]:[0-5][0-9]"));
    }
}

TEST_F(DailyCardTest, PlayTakesTodaysOneAttemptAndPracticeLeavesTheRecordAlone) {
    LoadMenu();
    ASSERT_TRUE(h.Tap(std::string(kCard) + "/Practice"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].key, "practice");
    EXPECT_EQ(opened[0].questions.size(), 10u);
    // Still 0, since practice begins no day; the tap on Play below stores 5.
    EXPECT_EQ(DailyRecord::Load().lastPlayedDay, 0);

    ASSERT_TRUE(h.Tap(std::string(kCard) + "/Play"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], DailySchedule::Shipped().Day(5));
    // Read from storage before a single answer is given: the attempt counts from the tap on Play,
    // not from the end of the run.
    const DailyRecord begun = DailyRecord::Load();
    EXPECT_EQ(begun.attemptDay, 5);
    EXPECT_EQ(begun.lastPlayedDay, 5);
    // Continuing opens the same run again; nothing starts over.
    h.Step(1.1f);
    // The menu was not loaded again, so the card has changed its label by itself within the 1.1 s.
    EXPECT_EQ(Text("Play/Label"), "Continue");
    ASSERT_TRUE(h.Tap(std::string(kCard) + "/Play"));
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2], opened[1]);
}

TEST_F(DailyCardTest, AFinishedDailyShowsItsResultAndCopiesTheSharedText) {
    // A full day 4 with 10 right comes first, so that day 5 makes a streak of 2 and an average of
    // (10 + 9) / 2 = 9.5.
    DailyRecord r = Played(4, 10, 10);
    r.Begin(5);
    for (int i = 0; i < 10; ++i) {
        SettledAnswer a;
        a.runKey = "daily_5";
        a.mode = i % 2 ? QuizMode::Map : QuizMode::Flag;
        // Only the fourth answer is wrong, which gives 9/10.
        a.right = i != 3;
        r.Take(a);
    }
    Store(r);
    // Raised by hand as if the run had just ended. The record is already stored, so the result
    // that opens after the menu loads has its numbers.
    PlannedRunFinished.Raise(PlannedRunResult{"daily_5", {}});
    LoadMenu();
    WithPopups();
    h.Step(0.5f);
    ASSERT_NE(h.Find(kPopup), nullptr) << "the result opens after the run";
    EXPECT_EQ(h.Text(std::string(kPopup) + "/Card/Headline/Text"), "GeoQuiz #5 9/10");
    EXPECT_EQ(h.Text(std::string(kPopup) + "/Card/Headline/Streak"), "2");
    // One mark for each of the ten answers, the wrong one included.
    EXPECT_EQ(h.Find(std::string(kPopup) + "/Card/Marks")->children().size(), 10u);
    EXPECT_EQ(h.Text(std::string(kPopup) + "/Stats"), "Streak: 2   Best: 2\nPlayed: 2   Average: 9.5");
    EXPECT_EQ(h.Text(std::string(kPopup) + "/Bars/Score9/Count"), "1");
    EXPECT_EQ(h.Text(std::string(kPopup) + "/Bars/Score10/Count"), "1");

    ASSERT_TRUE(h.Tap(std::string(kPopup) + "/Copy"));
    // The expected text is built from the same answers and modes with the streak of 2, so this
    // checks what Copy passes on, not the wording.
    EXPECT_EQ(engine::Clipboard::Text(), DailyShareText(5, r.rights, r.modes, 2));
    EXPECT_EQ(h.Text(std::string(kPopup) + "/Copy/Label"), "Copied to the clipboard");
    EXPECT_EQ(engine::Clipboard::Text().find("france"), std::string::npos);
}

TEST_F(DailyCardTest, TheStatisticsScreenShowsTheDailyRecord) {
    // Day 3 with 6 right and day 4 with 9 give the average 7.5, a count of 1 at scores 6 and 9,
    // and 0 at score 10.
    DailyRecord r = Played(3, 10, 6);
    r.Begin(4);
    for (int i = 0; i < 10; ++i) {
        SettledAnswer a;
        a.runKey = "daily_4";
        a.right = i < 9;
        r.Take(a);
    }
    Store(r);
    LoadMenu();
    ASSERT_TRUE(h.Tap("#main_canvas/TabBar/StatsTab"));
    h.Step(0.2f);
    const std::string daily = "#main_canvas/StatsScreen/Scroll/Content/Daily";
    EXPECT_EQ(h.Text(daily + "/Title"), "Daily challenge");
    // Day 4 was played, so on day 5 the streak of two still stands.
    EXPECT_EQ(h.Text(daily + "/Summary"), "Streak: 2   Best: 2\nPlayed: 2   Average: 7.5");
    EXPECT_EQ(h.Text(daily + "/Scores/Score6/Count"), "1");
    EXPECT_EQ(h.Text(daily + "/Scores/Score9/Count"), "1");
    EXPECT_EQ(h.Text(daily + "/Scores/Score10/Count"), "0");
}

}  // namespace
}  // namespace quiz::testing
