// The daily record: one attempt a day, streaks and statistics, a clock set
// back, and answers staged for the next commit rather than saved.
#include <gtest/gtest.h>

#include "core/daily_record.h"
#include "core/daily_share.h"
#include "engine/storage/player_prefs.h"
#include "support/temp_dir.h"

namespace quiz {
namespace {

// Builds the answer the tests feed to a record. The run key decides whether a record takes it, so
// the tests vary key, right and mode and leave the place fixed.
SettledAnswer Answer(const std::string& key, bool right, QuizMode mode = QuizMode::Flag) {
    SettledAnswer a;
    a.runKey = key;
    a.right = right;
    a.mode = mode;
    a.place = "france";
    return a;
}

// Plays day `day` through with `score` right answers first.
void Play(DailyRecord& r, int day, int score) {
    // A failed ASSERT_TRUE leaves this helper but not the calling test, so the test's later
    // expectations would still run against a day that never began.
    ASSERT_TRUE(r.Begin(day));
    for (int i = 0; i < DailyRecord::kQuestions; ++i) r.Take(Answer("daily_" + std::to_string(day), i < score));
}

// Days 1 and 2 make a streak of 2, the gap at day 3 ends it, and days 4 and 5 build a new one of
// 2, so current and best agree. The average is (8 + 10 + 5 + 5) / 4 = 7.
TEST(DailyRecord, CountsStreaksAndScores) {
    DailyRecord r;
    Play(r, 1, 8);
    Play(r, 2, 10);
    Play(r, 4, 5);  // day 3 missed
    Play(r, 5, 5);
    EXPECT_EQ(r.currentStreak, 2);
    EXPECT_EQ(r.bestStreak, 2);
    EXPECT_EQ(r.daysPlayed, 4);
    EXPECT_DOUBLE_EQ(r.AverageScore(), 7.0);
    // The index is the score, 0 to 10, hence eleven slots: two days at 5, one at 8, one at 10.
    EXPECT_EQ(r.distribution, (std::vector<int>{0, 0, 0, 0, 0, 2, 0, 0, 1, 0, 1}));
    // The streak holds through the next day until it is missed.
    const std::pair<int, int> streakOn[] = {{5, 2}, {6, 2}, {7, 0}};
    for (auto [today, streak] : streakOn) EXPECT_EQ(r.StreakOn(today), streak) << today;
}

TEST(DailyRecord, OnlyTheAttemptsRunCounts) {
    DailyRecord r;
    ASSERT_TRUE(r.Begin(7));
    // The key has to name the begun day, here "daily_7". Other runs, the days on either side and a
    // suffix that is no number are refused and leave the rights empty.
    const SettledAnswer others[] = {Answer("practice", true), Answer("europe_Flag", true), Answer("review", true),
                                    Answer("daily_6", true), Answer("daily_8", true), Answer("daily_x", true)};
    for (const auto& a : others) EXPECT_FALSE(r.Take(a)) << a.runKey;
    EXPECT_TRUE(r.rights.empty());
    for (int i = 0; i < DailyRecord::kQuestions; ++i) EXPECT_TRUE(r.Take(Answer("daily_7", true, QuizMode::Map)));
    // A full attempt refuses further answers even under the right key, so the score stays at 10
    // and the day is counted once.
    EXPECT_FALSE(r.Take(Answer("daily_7", false)));  // an eleventh answer
    EXPECT_EQ(r.Score(), 10);
    EXPECT_EQ(r.modes, std::vector<int>(10, static_cast<int>(QuizMode::Map)));
    EXPECT_EQ(r.daysPlayed, 1);
}

TEST(DailyRecord, OneAttemptADayAndNoneBeforeTheLastPlayedDay) {
    DailyRecord r;
    EXPECT_EQ(r.StateOn(5), DailyRecord::State::New);
    ASSERT_TRUE(r.Begin(5));
    r.Take(Answer("daily_5", true));
    struct Case {
        int today;
        DailyRecord::State state;
    };
    // In progress: the clock set back a day is refused; the right day resumes.
    for (Case c : {Case{5, DailyRecord::State::InProgress}, Case{4, DailyRecord::State::ClockBack}}) {
        EXPECT_EQ(r.StateOn(c.today), c.state) << c.today;
        // Begin is false for the day in progress too: resuming means going on with Take, not
        // beginning again.
        EXPECT_FALSE(r.Begin(c.today)) << c.today;
    }
    // Starts at 1 because one answer was already taken above; the last one here completes the
    // attempt.
    for (int i = 1; i < DailyRecord::kQuestions; ++i) r.Take(Answer("daily_5", false));
    // Done: locked for the day, refused before it, open the next day.
    for (Case c : {Case{5, DailyRecord::State::Done}, Case{4, DailyRecord::State::ClockBack},
                   Case{1, DailyRecord::State::ClockBack}})
        EXPECT_EQ(r.StateOn(c.today), c.state) << c.today;
    EXPECT_FALSE(r.Begin(5));
    EXPECT_FALSE(r.Begin(4));
    EXPECT_EQ(r.daysPlayed, 1);
    EXPECT_EQ(r.StateOn(6), DailyRecord::State::New);
    EXPECT_TRUE(r.Begin(6));
    // Begin itself moves the last played day, before an answer is taken.
    EXPECT_EQ(r.lastPlayedDay, 6);
}

// The record is written in the middle of an attempt, with day 3 finished and day 4 holding one
// answer, so both statistics and open attempt must survive.
TEST(DailyRecord, ReadsBackWhatItWritesAndRefusesDamage) {
    DailyRecord r;
    Play(r, 3, 6);
    ASSERT_TRUE(r.Begin(4));
    r.Take(Answer("daily_4", true, QuizMode::Capital));
    auto back = DailyRecord::FromJson(r.ToJson());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->ToJson(), r.ToJson());
    EXPECT_EQ(back->StateOn(4), DailyRecord::State::InProgress);
    // In turn: broken syntax, a list at the top level, text where a list belongs, and a fraction
    // where a whole number belongs.
    for (const char* bad : {"{", "[]", "{\"rights\": \"many\"}", "{\"daysPlayed\": 1.5}"})
        EXPECT_FALSE(DailyRecord::FromJson(bad)) << bad;
    // Older or shorter records read with a full distribution.
    auto old = DailyRecord::FromJson("{\"daysPlayed\": 2, \"distribution\": [1]}");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->distribution.size(), 11u);
}

// The first argument is the record on this device, the second the incoming one. The attempt with
// the later day wins, so importing an older file can't reopen a day already begun here.
TEST(DailyRecord, AnImportGrantsNoSecondAttempt) {
    DailyRecord file;
    Play(file, 3, 9);
    DailyRecord here;
    Play(here, 5, 4);  // played today here, before the older file comes in
    const DailyRecord after = DailyRecord::Imported(here, file);
    EXPECT_EQ(after.StateOn(5), DailyRecord::State::Done);
    EXPECT_EQ(after.Score(), 4);
    EXPECT_EQ(after.bestStreak, file.bestStreak);  // the statistics are the file's
    DailyRecord fresh;
    // Roles are swapped: an unplayed record takes over the incoming one whole.
    const DailyRecord fromNewer = DailyRecord::Imported(fresh, here);
    EXPECT_EQ(fromNewer.ToJson(), here.ToJson());
    DailyRecord begunHere;
    ASSERT_TRUE(begunHere.Begin(6));
    // An attempt begun without a single answer still counts as begun after the import.
    EXPECT_EQ(DailyRecord::Imported(begunHere, file).StateOn(6), DailyRecord::State::InProgress);
    EXPECT_FALSE(DailyRecord::Imported(begunHere, file).Begin(6));
}

class DailyRecordStore : public ::testing::Test {
protected:
    void SetUp() override { Reopen(); }
    void TearDown() override { engine::PlayerPrefs::Close(); }
    // Closing and opening the same file drops whatever was staged but not committed, which is how
    // the tests imitate a killed process.
    void Reopen() {
        engine::PlayerPrefs::Close();
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir_ / "prefs.db").ok());
    }
    TempDir dir_{"geoquiz-daily"};
};

TEST_F(DailyRecordStore, AnswersAreStagedForTheNextCommitNeverSaved) {
    DailyRecord r;
    ASSERT_TRUE(r.Begin(9));
    r.Stage();
    // Commits the begun attempt, so day 9 is still open after the reopen below and can take
    // another answer.
    ASSERT_TRUE(engine::PlayerPrefs::Save().ok());

    SettledAnswer::Raised.Raise(Answer("daily_9", true));
    SettledAnswer::Raised.Raise(Answer("practice", false));
    // The staged answer is visible to Load before a commit, and the practice answer is left out.
    EXPECT_EQ(DailyRecord::Load().rights, std::vector<int>{1});
    Reopen();  // killed before the settlement's commit: the answer goes with it
    EXPECT_TRUE(DailyRecord::Load().rights.empty());

    SettledAnswer::Raised.Raise(Answer("daily_9", false));
    ASSERT_TRUE(engine::PlayerPrefs::Save().ok());  // the settlement's commit
    Reopen();
    EXPECT_EQ(DailyRecord::Load().rights, std::vector<int>{0});
}

TEST_F(DailyRecordStore, AFinishedDailyRunIsReportedOnce) {
    PlannedRunFinished.Raise(PlannedRunResult{"practice", {}});
    EXPECT_FALSE(DailyRecord::TakeFinishedDay());
    PlannedRunFinished.Raise(PlannedRunResult{"daily_12", {}});
    // The day comes from the run key's suffix, and taking it clears it, so the next call finds
    // nothing.
    EXPECT_EQ(DailyRecord::TakeFinishedDay(), 12);
    EXPECT_FALSE(DailyRecord::TakeFinishedDay());
}

TEST(DailyShare, TellsScoreStreakAndModesButNoAnswer) {
    // Short names keep the mode list readable against the emoji row expected below.
    const int F = static_cast<int>(QuizMode::Flag), C = static_cast<int>(QuizMode::Capital),
              O = static_cast<int>(QuizMode::Country), M = static_cast<int>(QuizMode::Map);
    EXPECT_EQ(DailyShareText(123, {1, 1, 0, 1, 1, 1, 0, 1, 1, 1}, {F, C, O, M, F, C, O, M, F, C}, 12),
              "GeoQuiz #123 8/10 🔥12\n"
              "🚩🏛️🌍📍🚩🏛️🌍📍🚩🏛️\n"
              "✅✅❌✅✅✅❌✅✅✅");
    // The total is the number of answers, here 2, and a streak of 0 leaves the flame out.
    EXPECT_EQ(DailyShareText(1, {0, 0}, {M, F}, 0), "GeoQuiz #1 0/2\n📍🚩\n❌❌");
}

}  // namespace
}  // namespace quiz
