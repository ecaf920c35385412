// The daily challenge's calendar and schedule: which number a moment is, and
// which questions that number asks, for every player alike.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/daily_calendar.h"
#include "core/daily_schedule.h"
#include "engine/core/random.h"
#include "engine/json/record.h"

namespace quiz {
namespace {

// Text that doesn't parse records a non-fatal failure and comes back as 0, the epoch, so the
// calling test goes on and its later expectations fail too.
std::int64_t Utc(const char* text) {
    auto t = DailyCalendar::ParseUtc(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(0);
}

TEST(DailyCalendar, NumbersUtcDays) {
    struct Case {
        const char* moment;
        int day;
        const char* countdown;
    };
    // The day number can be worked out by hand: 2028-01-01 is day 366, so 2028-02-28 is 366 + 31 +
    // 27 = 424 and the leap day takes 425. For 2100-03-01, 73 years of 365 days plus 18 leap days
    // (2028 to 2096) plus 59 days is 26722 days after day 1, hence 26723. A rule that counted 2100
    // as a leap year would give 26724.
    const Case cases[] = {
        {"2026-12-31T23:59:59", 0, "00:00:01"},  // the last second before the first day
        {"2027-01-01", 1, "24:00:00"},           // its midnight
        {"2027-01-01T23:59:59", 1, "00:00:01"},
        {"2027-01-02T00:00:00", 2, "24:00:00"},
        {"2027-01-03T12:30:15", 3, "11:29:45"},
        {"2027-12-31T18:00:00", 365, "06:00:00"},  // year end
        {"2028-01-01", 366, "24:00:00"},
        {"2028-02-28T23:59:59", 424, "00:00:01"},  // a leap day between
        {"2028-02-29", 425, "24:00:00"},
        {"2028-03-01", 426, "24:00:00"},
        {"2100-03-01", 26723, "24:00:00"},  // 2100 is no leap year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        const std::int64_t t = Utc(c.moment);
        EXPECT_EQ(DailyCalendar::DayNumber(t), c.day);
        // At midnight the countdown shows the whole day ahead, "24:00:00", never "00:00:00": the
        // new day has already begun, and the next one is 86400 seconds off.
        EXPECT_EQ(DailyCalendar::Countdown(DailyCalendar::SecondsToNextDay(t)), c.countdown);
    }
    // Converting to a day count and back must return the same date, tried on the leap day, where
    // the two conversions are easiest to get out of step.
    EXPECT_EQ(DailyCalendar::CivilFromDays(DailyCalendar::DaysFromCivil({2028, 2, 29})), (CivilDate{2028, 2, 29}));
}

TEST(DailyCalendar, RefusesWhatIsNoDate) {
    // Each text breaks a different rule: a leap day in a common year, a 31st in a 30-day month,
    // month 13, missing zero padding, a space in place of the T, hour 24, and two texts with no
    // date at all.
    for (const char* bad : {"2027-02-29", "2027-04-31", "2027-13-01", "2027-1-3", "2027-01-03 12:00:00",
                            "2027-01-03T24:00:00", "tomorrow", ""})
        EXPECT_FALSE(DailyCalendar::ParseUtc(bad).has_value()) << bad;
}

// A missing asset isn't reported here: the unopened stream adds no characters, and the empty text
// goes on to whoever parses it.
std::string ShippedText() {
    std::ifstream in(std::string(GEOQUIZ_ASSET_DIR) + "/" + DailySchedule::kAsset + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The error text is read only when parsing failed, since gtest evaluates the streamed message on
// failure alone. A failed parse returns an empty schedule, so the failure shown here is the cause
// of those that follow.
DailySchedule Shipped() {
    auto s = DailySchedule::Parse(ShippedText());
    EXPECT_TRUE(s) << s.error();
    return s ? *s : DailySchedule{};
}

TEST(DailySchedule, ADayIsTenMixedQuestionsTheSameForEveryone) {
    const DailySchedule schedule = Shipped();
    const DailyScheduleVersion& v = schedule.versions.front();
    // Two players on the same day: two data folders, two processes, different
    // play seeds and time zones; only the day number reaches the schedule.
    engine::Random::InitState(1);
    // The generator is seeded differently before each draw, and the second schedule is parsed
    // anew. Equal runs therefore show that neither the shared random state nor anything kept in
    // one schedule object reaches the result.
    const PlannedRun first = schedule.Day(3);
    engine::Random::InitState(99);
    const PlannedRun second = DailySchedule::Parse(ShippedText())->Day(3);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.key, "daily_3");

    for (int day = 1; day <= 400; ++day) {
        SCOPED_TRACE(day);
        const PlannedRun run = schedule.Day(day);
        // Stops the test on the first short day, as the counts below only make sense for ten
        // questions.
        ASSERT_EQ(run.questions.size(), 10u);
        std::map<QuizMode, int> modes;
        std::set<std::string> places, regions;
        for (const auto& q : run.questions) {
            ++modes[q.mode];
            places.insert(q.place);
            regions.insert(DailySchedule::RegionOf(v, q.place));
        }
        // Ten different places in ten questions means no place is asked twice in a day, not even
        // under two modes.
        EXPECT_EQ(places.size(), 10u);
        EXPECT_EQ(modes.size(), 4u);
        // Four modes with at least two questions each take eight of the ten, so the two left over
        // give either 4, 2, 2, 2 or 3, 3, 2, 2. Day 1, listed in the last test, is of the second
        // kind.
        for (auto [mode, count] : modes) EXPECT_GE(count, 2);
        EXPECT_EQ(modes.count(QuizMode::Letters), 0u);
        EXPECT_GE(regions.size(), 3u);
        EXPECT_EQ(regions.count(""), 0u);
    }
}

TEST(DailySchedule, APlaceComesBackOnlyAfterItsCycle) {
    const DailySchedule schedule = Shipped();
    std::size_t pool = 0;
    for (const auto& [region, list] : schedule.versions.front().places) pool += list.size();
    std::map<std::string, int> lastDay;
    std::map<std::string, int> timesInFirstCycle;
    // Whole days only: a pool of 196 places, say, would give 19 days and 190 questions, with 6
    // places left over that the first cycle doesn't reach.
    const int cycleDays = static_cast<int>(pool / 10);
    // Larger than any gap 1000 days can hold, so the first real repeat replaces it.
    int shortestGap = 1 << 30;
    for (int day = 1; day <= 1000; ++day) {
        for (const auto& q : schedule.Day(day).questions) {
            // The gap must be taken before the next line overwrites the last day. A place asked on
            // days 5 and 25 gives 20; one asked twice on a single day would give 0 and fail the
            // check below.
            if (auto it = lastDay.find(q.place); it != lastDay.end()) shortestGap = std::min(shortestGap, day - it->second);
            lastDay[q.place] = day;
            if (day <= cycleDays) ++timesInFirstCycle[q.place];
        }
    }
    // No repeat within a cycle, and never two within two weeks across cycles.
    for (const auto& [place, times] : timesInFirstCycle) EXPECT_EQ(times, 1) << place;
    // Together with the count of one for each place, this shows that every question slot of the
    // first cycle went to a different place.
    EXPECT_EQ(timesInFirstCycle.size(), static_cast<std::size_t>(cycleDays) * 10);
    EXPECT_GE(shortestGap, 14);
    EXPECT_EQ(lastDay.size(), pool);  // every place is asked
}

TEST(DailySchedule, ANewVersionLeavesEarlierDaysAlone) {
    const DailySchedule shipped = Shipped();
    DailySchedule updated = shipped;
    DailyScheduleVersion next = shipped.versions.back();
    next.version += 1;
    next.fromDay = 40;
    next.seed = 7;
    // The extra place changes the pool as well as the seed, so earlier days stay put only if they
    // are still drawn from the old version's own list.
    next.places["europe"].push_back("atlantis");
    updated.versions.push_back(next);
    // Going through JSON and Parse puts the updated schedule under the same checks as the shipped
    // one.
    auto reparsed = DailySchedule::Parse(engine::json::ToJson(updated));
    ASSERT_TRUE(reparsed) << reparsed.error();
    for (int day = 1; day < 40; ++day) EXPECT_EQ(reparsed->Day(day), shipped.Day(day)) << day;
    int changed = 0;
    // Each comparison adds 1 when the runs differ. Days 40 to 59 are 20 days, so a sum of 20 means
    // that every one of them changed.
    for (int day = 40; day < 60; ++day) changed += reparsed->Day(day) != shipped.Day(day);
    EXPECT_EQ(changed, 20);
    EXPECT_EQ(reparsed->VersionOf(39)->version, 1);
    // A version's fromDay is included: day 39 still belongs to version 1 and day 40 is the first
    // of version 2.
    EXPECT_EQ(reparsed->VersionOf(40)->version, 2);
}

TEST(DailySchedule, RefusesSchedulesThatWouldShiftDays) {
    const DailySchedule shipped = Shipped();
    struct Case {
        const char* name;
        std::function<void(DailySchedule&)> change;
    };
    const Case cases[] = {
        {"no versions", [](DailySchedule& s) { s.versions.clear(); }},
        {"first version after day 1", [](DailySchedule& s) { s.versions[0].fromDay = 5; }},
        {"versions out of order",
         [](DailySchedule& s) {
             s.versions.push_back(s.versions[0]);
             s.versions[1].fromDay = 1;
         }},
        {"a place twice", [](DailySchedule& s) { s.versions[0].places["asia"].push_back("france"); }},
        {"a pool too small to cycle",
         [](DailySchedule& s) {
             // Three places can't fill a day of ten different ones.
             s.versions[0].places = {{"europe", {"a", "b", "c"}}};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so a refusal comes from that case's change and not from one
        // left by an earlier case.
        DailySchedule s = shipped;
        c.change(s);
        EXPECT_FALSE(DailySchedule::Parse(engine::json::ToJson(s)));
    }
    EXPECT_FALSE(DailySchedule::Parse("{not json"));
}

TEST(DailySchedule, PracticeIsTheSameShapeFromItsSeed) {
    const DailySchedule schedule = Shipped();
    const PlannedRun a = schedule.Practice(3, 11);
    EXPECT_EQ(a.key, "practice");
    ASSERT_EQ(a.questions.size(), 10u);
    std::set<std::string> places;
    std::set<QuizMode> modes;
    for (const auto& q : a.questions) {
        places.insert(q.place);
        modes.insert(q.mode);
    }
    EXPECT_EQ(places.size(), 10u);
    EXPECT_EQ(modes.size(), 4u);
    // The day stays 3 in both comparisons and only the second argument moves: 11 again gives the
    // same run, 12 a different one.
    EXPECT_EQ(schedule.Practice(3, 11), a);
    EXPECT_NE(schedule.Practice(3, 12), a);
}

TEST(DailySchedule, ReadsTheDayOfARunKey) {
    // Only "daily_" followed by nothing but digits names a day. A trailing letter, a minus sign, a
    // missing number or another key, such as the "practice" key checked above, gives 0.
    const std::pair<const char*, int> cases[] = {{"daily_123", 123}, {"daily_1", 1},    {"daily_0", 0},
                                                 {"daily_", 0},      {"daily_12x", 0},  {"practice", 0},
                                                 {"europe_Flag", 0}, {"daily_-3", 0}};
    for (auto [key, day] : cases) EXPECT_EQ(DailySchedule::DayOfRunKey(key), day) << key;
}

// Days already played and shared: any change to the draws, the generator or
// the shipped version would hand players other questions for them.
TEST(DailySchedule, PublishedDaysStayAsPublished) {
    const DailySchedule schedule = Shipped();
    const std::vector<PlannedQuestion> day1 = {
        {QuizMode::Country, "benin"},   {QuizMode::Flag, "haiti"},         {QuizMode::Flag, "slovenia"},
        {QuizMode::Map, "laos"},        {QuizMode::Flag, "palau"},         {QuizMode::Capital, "somalia"},
        {QuizMode::Map, "montenegro"},  {QuizMode::Country, "puerto rico"}, {QuizMode::Map, "bahrain"},
        {QuizMode::Capital, "libya"}};
    const std::vector<PlannedQuestion> day3 = {
        {QuizMode::Map, "panama"},      {QuizMode::Flag, "italy"},        {QuizMode::Country, "kenya"},
        {QuizMode::Flag, "qatar"},      {QuizMode::Flag, "northern mariana islands"},
        {QuizMode::Capital, "greece"},  {QuizMode::Country, "lesotho"},   {QuizMode::Capital, "hong kong"},
        {QuizMode::Map, "sint maarten"}, {QuizMode::Capital, "ecuador"}};
    // Vectors compare element by element, so the order of the questions is fixed along with the
    // places and modes.
    EXPECT_EQ(schedule.Day(1).questions, day1);
    EXPECT_EQ(schedule.Day(3).questions, day3);
}

}  // namespace
}  // namespace quiz
