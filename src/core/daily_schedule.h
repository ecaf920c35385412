#pragma once
// Which ten questions each daily challenge asks. The schedule is data
// (details/daily/schedule): a list of content versions, each pinning its own
// pool of places by region and a seed, and the first day it applies to. Day N is
// asked by the last version whose fromDay <= N, counted from that version's
// first day, so a version added later changes only the days from its own start
// on and never a day already played or shared.
//
// Within a version the places run as one endless sequence of cycles, ten per
// day. Each cycle holds every place of the pool once. The first cycle spreads
// each region evenly over its length (regions mix on every day); each later
// cycle reshuffles the one before inside windows of kWindow places, so a place
// moves by less than a window and comes back only after pool - kWindow places.
// Every draw comes from std::mt19937 through the engine's UniformBelow, which
// give the same numbers on every platform and standard library.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/planned_run.h"
#include "engine/core/result.h"

namespace quiz {

struct DailyScheduleVersion {
    int version = 0;
    int fromDay = 1;
    std::int64_t seed = 0;
    // Region key -> places, spelt as the country lists spell them.
    std::map<std::string, std::vector<std::string>> places;

    template <class F>
    void Describe(F& f) {
        f("version", version);
        f("fromDay", fromDay);
        f("seed", seed);
        f("places", places);
    }
};

class DailySchedule {
public:
    static constexpr int kQuestionsPerDay = 10;
    static constexpr std::size_t kWindow = 50;
    static constexpr const char* kAsset = "details/daily/schedule";

    std::vector<DailyScheduleVersion> versions;

    template <class F>
    void Describe(F& f) {
        f("versions", versions);
    }

    // Checks what the sequence relies on: versions in rising fromDay order from
    // day 1, pools with more than kWindow + kQuestionsPerDay distinct places.
    static engine::Result<DailySchedule> Parse(std::string_view json);
    // The built-in schedule, read once; an empty schedule (logged) when it is
    // missing or malformed.
    static const DailySchedule& Shipped();

    // The run of day `day`, keyed "daily_<day>"; no questions before day 1 or
    // without a version.
    PlannedRun Day(int day) const;
    const DailyScheduleVersion* VersionOf(int day) const;
    // A practice run of the same shape from the pool of day `day`'s version:
    // ten different places, the modes mixed as on a daily, drawn from `seed`.
    PlannedRun Practice(int day, std::uint64_t seed) const;
    static constexpr const char* kPracticeKey = "practice";
    // The region a place of `version` belongs to ("" when it is not in the pool).
    static std::string RegionOf(const DailyScheduleVersion& version, std::string_view place);

    static std::string RunKey(int day) { return "daily_" + std::to_string(day); }
    // The day of a "daily_<n>" key, or 0 for any other key.
    static int DayOfRunKey(std::string_view key);
};

}  // namespace quiz
