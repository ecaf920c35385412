// Settled answers become memory records, confused pairs and days of play in
// the preference store, staged and never saved; the stored texts refuse damage.
#include <gtest/gtest.h>

#include "core/memory_records.h"
#include "core/settled_answer.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "support/temp_dir.h"

namespace quiz {
namespace {

constexpr std::int64_t kDay = 86400;
// 1'800'000'000 seconds are 20833 days and 28800 seconds, so the clock starts at 08:00 UTC. Adding
// a minute stays well inside that UTC day, and adding whole days keeps the hour.
constexpr std::int64_t kStart = 1'800'000'000;

// A preference store on disk, so "staged, not saved" can be seen, and a clock
// the test moves.
class MemoryRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        db_ = tmp_ / "prefs.db";
        ASSERT_TRUE(engine::PlayerPrefs::Open(db_).ok());
        MemoryRecords::Clock() = [this] { return now_; };
        // Installed before each test. The exact counts below need a single handler, since two
        // would count every answer twice.
        MemoryRecords::InstallListener();
    }
    void TearDown() override {
        // The clock set in SetUp captures the fixture, which is destroyed after each test, so it
        // has to be replaced before a later call could reach a dead object.
        MemoryRecords::Clock() = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
        engine::PlayerPrefs::Close();
    }
    // Raises the event instead of calling MemoryRecords, so the tests take the path through the
    // listener. The run key is "europe_Flag" whatever the mode; the test on misses relies on two
    // calls sharing one run.
    void Answer(QuizMode mode, const std::string& place, bool right, const std::string& picked = "") {
        SettledAnswer::Raised.Raise({"europe_Flag", mode, place, picked, right, 2.0});
    }
    TempDir tmp_;
    std::string db_;
    std::int64_t now_ = kStart;
};

TEST_F(MemoryRecordsTest, AnswersUpdateTheRecordOfTheirPlaceAndModeOnly) {
    Answer(QuizMode::Flag, "france", true);
    now_ += 3 * kDay;
    Answer(QuizMode::Flag, "france", false, "belgium");
    Answer(QuizMode::Capital, "france", true);

    const auto flags = MemoryRecords::Load(QuizMode::Flag);
    ASSERT_EQ(flags.size(), 1u);
    const MemoryRecord& r = flags.at("france");
    EXPECT_EQ(r.answers, 2);
    EXPECT_EQ(r.rights, 1);
    EXPECT_EQ(r.lastSeen, kStart + 3 * kDay);
    EXPECT_FALSE(r.lastRight);
    // The expected state is replayed from nothing: a right first answer gives stability 3.7145 and
    // difficulty 5.1618, then a miss 3 days later gives about 1.38 and 6.90. It matches only if
    // the elapsed days come from the stored time and the clock.
    EXPECT_EQ(r.memory, MemoryModel::Next(MemoryModel::Next({}, true, 0), false, 3));
    EXPECT_EQ(MemoryRecords::Load(QuizMode::Capital).at("france").answers, 1);
    EXPECT_TRUE(MemoryRecords::Load(QuizMode::Country).empty());
}

TEST_F(MemoryRecordsTest, WrongPicksRecordConfusedPairsCountedPerModeMostFrequentFirst) {
    Answer(QuizMode::Country, "chad", false, "romania");
    Answer(QuizMode::Country, "monaco", false, "indonesia");
    Answer(QuizMode::Country, "monaco", false, "indonesia");
    Answer(QuizMode::Flag, "chad", false, "romania");
    Answer(QuizMode::Flag, "chad", false, "");       // a wrong word names no country
    Answer(QuizMode::Country, "chad", true, "chad");  // a right pick is no confusion
    // Six answers leave three pairs. The repeated monaco pick counts 2 and leads, chad and romania
    // are counted apart for Country and Flag, and the last two answers add nothing.
    const std::vector<Confusion> expected = {{QuizMode::Country, "monaco", "indonesia", 2},
                                             {QuizMode::Country, "chad", "romania", 1},
                                             {QuizMode::Flag, "chad", "romania", 1}};
    EXPECT_EQ(MemoryRecords::LoadConfusions(), expected);
    // Both sides of a pair are look-alikes of each other, in that mode only.
    const auto confusions = MemoryRecords::LoadConfusions();
    // Romania was only ever the wrong pick, yet it finds chad: the lookup reads a pair from either
    // end.
    EXPECT_EQ(MemoryRecords::LookAlikes(confusions, "romania", QuizMode::Country), std::vector<std::string>{"chad"});
    EXPECT_EQ(MemoryRecords::LookAlikes(confusions, "monaco", QuizMode::Country),
              std::vector<std::string>{"indonesia"});
    EXPECT_TRUE(MemoryRecords::LookAlikes(confusions, "monaco", QuizMode::Flag).empty());

    // Country options: the player's own look-alikes first, the shipped set after, as many as it has.
    const std::vector<std::string> shipped = {"poland", "indonesia", "singapore"};
    // Indonesia is both the player's own confusion and in the shipped set. It moves to the front
    // and isn't repeated, so the list still has three names.
    EXPECT_EQ(MemoryRecords::PreferLookAlikes(confusions, "monaco", QuizMode::Country, shipped),
              (std::vector<std::string>{"indonesia", "poland", "singapore"}));
    // Romania is new to the list, so the last shipped name, mali, drops out to keep the length at
    // three.
    EXPECT_EQ(MemoryRecords::PreferLookAlikes(confusions, "chad", QuizMode::Country, {"andorra", "moldova", "mali"}),
              (std::vector<std::string>{"romania", "andorra", "moldova"}));
    EXPECT_EQ(MemoryRecords::PreferLookAlikes(confusions, "peru", QuizMode::Country, shipped), shipped);
}

TEST_F(MemoryRecordsTest, RecordsAreStagedForTheNextCommitNotSaved) {
    Answer(QuizMode::Map, "peru", true);
    // The staged value is already visible in the open store, before anything is saved.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(MemoryRecords::Key(QuizMode::Map)));
    engine::PlayerPrefs::Close();  // a kill before the commit
    ASSERT_TRUE(engine::PlayerPrefs::Open(db_).ok());
    EXPECT_TRUE(MemoryRecords::Load(QuizMode::Map).empty());

    Answer(QuizMode::Map, "peru", true);
    ASSERT_TRUE(engine::PlayerPrefs::Save().ok());  // the commit of the answer's coins
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(db_).ok());
    // One right and not two: the first answer was dropped when the store closed without a save, so
    // only the second one counts.
    EXPECT_EQ(MemoryRecords::Load(QuizMode::Map).at("peru").rights, 1);
}

TEST_F(MemoryRecordsTest, DaysCountAnswersAndTheStreakRunsBackFromTodayOrYesterday) {
    // Day 1 is left out to break the streak, and on day 3 peru is missed, which gives that day two
    // answers and one right.
    for (int day : {0, 2, 3, 4}) {
        now_ = kStart + day * kDay;
        Answer(QuizMode::Flag, "peru", day != 3);
        Answer(QuizMode::Flag, "chile", true);
    }
    const auto days = MemoryRecords::LoadDays();
    const int first = MemoryRecords::DayNumber(kStart);
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days.at(first + 3), (DayActivity{2, 1}));
    // Days 4, 3 and 2 count and the gap on day 1 ends the run. A miss doesn't break it: having
    // played is enough.
    EXPECT_EQ(MemoryRecords::Streak(days, first + 4), 3);
    EXPECT_EQ(MemoryRecords::Streak(days, first + 5), 3);  // today not played yet
    // Neither day 6 nor day 5 was played, so there is no streak left to carry.
    EXPECT_EQ(MemoryRecords::Streak(days, first + 6), 0);
    // Day 1 itself wasn't played, so the count starts from the day before and finds only day 0.
    EXPECT_EQ(MemoryRecords::Streak(days, first + 1), 1);
}

TEST_F(MemoryRecordsTest, AMissIsDueAtOnceAndARightAnswerWhenRecallFallsBelowNinetyPercent) {
    Answer(QuizMode::Flag, "peru", false, "chile");
    Answer(QuizMode::Flag, "chile", true);
    const auto records = MemoryRecords::Load(QuizMode::Flag);
    // Due with no time passed at all, so a miss is due by its last answer and not by its faded
    // recall.
    EXPECT_TRUE(MemoryRecords::IsDue(records.at("peru"), now_));
    EXPECT_FALSE(MemoryRecords::IsDue(records.at("chile"), now_));
    EXPECT_FALSE(MemoryRecords::IsDue(records.at("chile"), now_ + 3 * kDay));  // S = 3.7 days
    EXPECT_TRUE(MemoryRecords::IsDue(records.at("chile"), now_ + 4 * kDay));
    EXPECT_FALSE(MemoryRecords::IsDue(MemoryRecord{}, now_));  // never asked

    // The missed question picked right once its answer was taught is no recall:
    // the miss stands. The same place asked again (here in another run) is one.
    now_ += 60;
    Answer(QuizMode::Flag, "peru", true);
    // The whole record must be unchanged, answer count and time included, because this second
    // answer comes from the same run as the miss.
    EXPECT_EQ(MemoryRecords::Load(QuizMode::Flag).at("peru"), records.at("peru"));
    // Two answers before and this one make three. A minute later is still the same day, so the
    // first entry is the right one.
    EXPECT_EQ(MemoryRecords::LoadDays().begin()->second.answers, 3);  // the day still counts it
    // Raised directly because the helper can't change the run key: "review" makes this a fresh
    // question, and the right answer now counts.
    SettledAnswer::Raised.Raise({"review", QuizMode::Flag, "peru", "peru", true, 2.0});
    EXPECT_TRUE(MemoryRecords::Load(QuizMode::Flag).at("peru").lastRight);
}

TEST(MemoryRecordTexts, DamagedTextIsRefusedWholeAndGoodTextRoundTrips) {
    MemoryRecords::Places places;
    places["peru"] = {3, 2, kStart, {4.5, 6.25}, true};
    // A name with an accent and an apostrophe has to survive the trip through the text as well.
    places["côte d'ivoire"] = {1, 0, kStart + 5, {0.4872, 7.6214}, false};
    EXPECT_EQ(MemoryRecords::ParsePlaces(MemoryRecords::WritePlaces(places)), places);
    const std::vector<Confusion> confusions = {{QuizMode::Map, "niger", "chad", 4}};
    EXPECT_EQ(MemoryRecords::ParseConfusions(MemoryRecords::WriteConfusions(confusions)), confusions);
    const MemoryRecords::Days days = {{20000, {20, 15}}, {20001, {1, 0}}};
    EXPECT_EQ(MemoryRecords::ParseDays(MemoryRecords::WriteDays(days)), days);

    // The six values follow the record's fields: answers, rights, last seen, stability,
    // difficulty, last right. The texts break them in turn: more rights than answers, a value
    // missing, negative stability, difficulty above 10, an empty name, a time that is a string, a
    // flag of 2 and a negative count.
    for (const char* bad : {"", "[]", "{\"peru\":[1,2,0,1,5,1]}", "{\"peru\":[1,1,0,1,5]}",
                            "{\"peru\":[1,1,0,-1,5,1]}", "{\"peru\":[1,1,0,1,11,1]}", "{\"\":[1,1,0,1,5,1]}",
                            "{\"peru\":[1,1,\"x\",1,5,1]}", "{\"peru\":[1,1,0,1,5,2]}", "{\"peru\":[-1,0,0,1,5,1]}"})
        EXPECT_FALSE(MemoryRecords::ParsePlaces(bad)) << bad;
    // An object instead of a list, an unknown mode, an empty picked place and a missing count.
    for (const char* bad : {"{}", "[[\"Hat\",\"a\",\"b\",1]]", "[[\"Flag\",\"a\",\"\",1]]", "[[\"Flag\",\"a\",\"b\"]]"})
        EXPECT_FALSE(MemoryRecords::ParseConfusions(bad)) << bad;
    // A list instead of an object, a day that is no number, more rights than answers, a missing
    // value and a negative day.
    for (const char* bad : {"[]", "{\"x1\":[1,1]}", "{\"5\":[1,2]}", "{\"5\":[1]}", "{\"-5\":[1,1]}"})
        EXPECT_FALSE(MemoryRecords::ParseDays(bad)) << bad;
}

}  // namespace
}  // namespace quiz
