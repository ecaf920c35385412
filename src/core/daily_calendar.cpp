/*
 * Turns Unix seconds into challenge day numbers and into the time left until the next one. Now
 * supplies the seconds, DayNumber floors them to a UTC day and counts from kFirstDay, and
 * SecondsToNextDay with Countdown gives the wait as text. DaysFromCivil and CivilFromDays are
 * inverses, which ParseUtc uses to refuse dates that do not exist.
 */
#include "core/daily_calendar.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace quiz {

namespace {

// Floor division, so days before 1970 and times before midnight count down.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Digits are checked one by one first because from_chars would take a minus sign, so "-5" could
// pass as a month.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& out) {
    if (at + digits > text.size()) return false;
    for (std::size_t i = at; i < at + digits; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return std::from_chars(text.data() + at, text.data() + at + digits, out).ec == std::errc{};
}

}  // namespace

// Howard Hinnant's days-from-civil: exact for every Gregorian date.
std::int64_t DailyCalendar::DaysFromCivil(CivilDate date) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls last. 2027-01-01 gives y 2026, era 5, yoe 26, doy 306, doe 9802 and the result
    // 20819.
    const std::int64_t y = date.year - (date.month <= 2);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (date.month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Undoes DaysFromCivil step by step: 20819 gives doe 9802, yoe 26, doy 306 and mp 10, hence 1
// January, and the month <= 2 term moves 2026 on to 2027.
CivilDate DailyCalendar::CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return CivilDate{static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

std::optional<std::int64_t> DailyCalendar::ParseUtc(std::string_view text) {
    CivilDate d;
    // Only these two lengths are accepted, so the fixed positions read below exist.
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (!ReadNumber(text, 0, 4, d.year) || text[4] != '-' || !ReadNumber(text, 5, 2, d.month) || text[7] != '-' ||
        !ReadNumber(text, 8, 2, d.day))
        return std::nullopt;
    if (d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
    const std::int64_t days = DaysFromCivil(d);
    if (!(CivilFromDays(days) == d)) return std::nullopt;  // 31 April, 29 February of a common year
    int h = 0, m = 0, s = 0;
    if (text.size() == 19) {
        if (text[10] != 'T' || !ReadNumber(text, 11, 2, h) || text[13] != ':' || !ReadNumber(text, 14, 2, m) ||
            text[16] != ':' || !ReadNumber(text, 17, 2, s) || h > 23 || m > 59 || s > 59)
            return std::nullopt;
    }
    return days * kSecondsPerDay + h * 3600 + m * 60 + s;
}

int DailyCalendar::DayNumber(std::int64_t unixSeconds) {
    // Adding 1 makes kFirstDay itself day 1 and the day before it 0.
    return static_cast<int>(FloorDiv(unixSeconds, kSecondsPerDay) - DaysFromCivil(kFirstDay) + 1);
}

std::int64_t DailyCalendar::SecondsToNextDay(std::int64_t unixSeconds) {
    // Exactly at midnight the full 86400 is returned, not 0.
    return (FloorDiv(unixSeconds, kSecondsPerDay) + 1) * kSecondsPerDay - unixSeconds;
}

std::string DailyCalendar::Countdown(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return buf;
}

std::int64_t DailyCalendar::Now() {
    const std::string fixed = engine::Application::options().Get("today");
    if (!fixed.empty()) {
        if (auto t = ParseUtc(fixed))
            return *t + static_cast<std::int64_t>(engine::Time::realtimeSinceStartup());
        // The option is parsed again on each call, so the flag keeps the warning to one per
        // process.
        static bool warned = false;
        if (!warned) engine::Log::Warning("--today \"" + fixed + "\" is not a date like 2027-01-03; the clock is used");
        warned = true;
    }
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace quiz
