#pragma once
// The daily challenge's calendar. Challenge #1 is the UTC day kFirstDay and each
// UTC midnight starts the next number, so every player, in every time zone,
// plays the same number at the same moment.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quiz {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    bool operator==(const CivilDate&) const = default;
};

class DailyCalendar {
public:
    static constexpr CivilDate kFirstDay{2027, 1, 1};
    static constexpr std::int64_t kSecondsPerDay = 86400;

    // Days from 1970-01-01 (proleptic Gregorian), negative before it.
    static std::int64_t DaysFromCivil(CivilDate date);
    static CivilDate CivilFromDays(std::int64_t days);
    // "2027-01-03", or "2027-01-03T23:59:30" (UTC); nullopt for anything else,
    // impossible dates ("2027-02-29") included.
    static std::optional<std::int64_t> ParseUtc(std::string_view text);

    // The challenge number of the UTC day holding `unixSeconds`; 0 or less before kFirstDay.
    static int DayNumber(std::int64_t unixSeconds);
    // Seconds until the next UTC midnight (1..86400).
    static std::int64_t SecondsToNextDay(std::int64_t unixSeconds);
    // "hh:mm:ss" of a count of seconds below a day.
    static std::string Countdown(std::int64_t seconds);

    // Now as the game counts it: the system clock, or the moment the "--today"
    // option names (a date alone is its midnight) plus the time since start-up.
    static std::int64_t Now();
    static int Today() { return DayNumber(Now()); }
};

}  // namespace quiz
