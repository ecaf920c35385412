/*
 * Works out the ten questions of a day from a version's pool and seed, keeping no generated order
 * between calls. Shipped loads the data through Parse; Day picks the version, builds the first
 * cycle with FirstCycle, replays NextCycle up to the cycle it needs and pairs the places with
 * DayModes. The number and order of random draws are part of the result: one draw more, fewer or
 * moved changes days that were already played. Practice shares the shuffle and the modes but not
 * the cycles.
 */
#include "core/daily_schedule.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <set>
#include <utility>

#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/uniform.h"
#include "engine/json/record.h"

namespace quiz {

namespace {

// Salts, so the region shuffles, the cycles and the day's modes draw apart.
constexpr std::uint32_t kRegionSalt = 0x5245474E;
constexpr std::uint32_t kCycleSalt = 0x4359434C;
constexpr std::uint32_t kModeSalt = 0x4D4F4445;

// A generator for one use of the schedule. std::seed_seq and std::mt19937 are
// specified to the bit and UniformBelow is the engine's own, so every platform
// and standard library draws the same.
std::mt19937 Generator(std::uint64_t seed, std::uint32_t salt, std::uint64_t index) {
    // seed_seq keeps 32 bits of each value, so the seed and index go in as halves and no bits are
    // lost.
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32), salt,
                      static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(index >> 32)};
    return std::mt19937(seq);
}

// Fisher-Yates from the back. std::shuffle leaves its draws to the library, so using it could give
// different days on different platforms.
template <class T>
void Shuffle(std::vector<T>& list, std::mt19937& g) {
    for (std::size_t n = list.size(); n > 1; --n)
        std::swap(list[n - 1], list[engine::UniformBelow(g, static_cast<std::uint32_t>(n))]);
}

// A fraction in [0, 1) on a 2^-24 grid, exact in any floating point.
double Fraction(std::mt19937& g) { return engine::UniformBelow(g, 1u << 24) / static_cast<double>(1u << 24); }

struct Slot {
    double key;
    std::size_t region;
    std::string place;
};

struct Placed {
    std::size_t region;
    std::string place;
};

// Each region spread evenly over the list: region r's i-th place (in a shuffled
// order) sits at (i + offset_r) / n_r of the way through.
void Stratify(std::vector<Placed>& list, std::size_t regions, std::mt19937& rng) {
    std::vector<std::vector<std::string>> byRegion(regions);
    for (auto& p : list) byRegion[p.region].push_back(std::move(p.place));
    std::vector<Slot> slots;
    for (std::size_t r = 0; r < regions; ++r) {
        auto& places = byRegion[r];
        Shuffle(places, rng);
        // Drawn even for a region with no places in the list; skipping it would shift the draws of
        // the regions after it.
        const double offset = Fraction(rng);
        // Region A with two places and offset 0.5 gets keys 0.25 and 0.75, region B with four and
        // offset 0.2 gets 0.05, 0.3, 0.55 and 0.8; sorted, they run B A B B A B.
        for (std::size_t i = 0; i < places.size(); ++i)
            slots.push_back({(static_cast<double>(i) + offset) / static_cast<double>(places.size()), r,
                             std::move(places[i])});
    }
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        return a.key != b.key ? a.key < b.key : a.region < b.region;
    });
    list.clear();
    for (auto& s : slots) list.push_back({s.region, std::move(s.place)});
}

std::vector<Placed> FirstCycle(const DailyScheduleVersion& v) {
    std::vector<Placed> order;
    // Region numbers follow the map's sorted keys, so a renamed region or a reordered list can
    // yield another schedule.
    std::size_t r = 0;
    for (const auto& [region, places] : v.places) {
        for (const auto& p : places) order.push_back({r, p});
        ++r;
    }
    std::mt19937 rng = Generator(static_cast<std::uint64_t>(v.seed), kRegionSalt, 0);
    Stratify(order, v.places.size(), rng);
    return order;
}

// The cycle after `order`: each window of kWindow places, whose boundaries move
// from cycle to cycle, spread again by region.
void NextCycle(std::vector<Placed>& order, std::size_t regions, std::uint64_t seed, std::uint64_t cycle) {
    std::mt19937 rng = Generator(seed, kCycleSalt, cycle);
    const std::size_t w = DailySchedule::kWindow;
    std::size_t begin = 0;
    // The first window holds 1 to 50 places and the rest 50, the last perhaps fewer: a pool of 120
    // with a first window of 20 splits at 20 and 70. With fixed edges a place could never leave
    // its window.
    std::size_t end = std::min(order.size(), static_cast<std::size_t>(1 + engine::UniformBelow(rng, static_cast<std::uint32_t>(w))));
    while (begin < order.size()) {
        std::vector<Placed> window(std::make_move_iterator(order.begin() + static_cast<std::ptrdiff_t>(begin)),
                                   std::make_move_iterator(order.begin() + static_cast<std::ptrdiff_t>(end)));
        Stratify(window, regions, rng);
        std::move(window.begin(), window.end(), order.begin() + static_cast<std::ptrdiff_t>(begin));
        begin = end;
        end = std::min(order.size(), end + w);
    }
}

std::vector<QuizMode> DayModes(std::uint64_t seed, std::uint64_t dayIndex) {
    std::mt19937 rng = Generator(seed, kModeSalt, dayIndex);
    constexpr QuizMode kFour[] = {QuizMode::Flag, QuizMode::Capital, QuizMode::Country, QuizMode::Map};
    // Each mode twice, then two different modes once more.
    std::vector<QuizMode> extra(std::begin(kFour), std::end(kFour));
    Shuffle(extra, rng);
    std::vector<QuizMode> modes;
    modes.reserve(DailySchedule::kQuestionsPerDay);
    // That makes 3 + 3 + 2 + 2 = 10 questions; Letters is not among them.
    for (std::size_t i = 0; i < static_cast<std::size_t>(DailySchedule::kQuestionsPerDay); ++i)
        modes.push_back(i < 8 ? kFour[i % 4] : extra[i - 8]);
    Shuffle(modes, rng);
    return modes;
}

}  // namespace

engine::Result<DailySchedule> DailySchedule::Parse(std::string_view json) {
    auto parsed = engine::json::FromJson<DailySchedule>(json);
    if (!parsed) return parsed;
    const DailySchedule& s = *parsed;
    if (s.versions.empty()) return engine::Result<DailySchedule>::Fail("no versions");
    int lastDay = 0;
    for (const auto& v : s.versions) {
        const std::string name = "version " + std::to_string(v.version);
        if (lastDay == 0 && v.fromDay != 1) return engine::Result<DailySchedule>::Fail(name + ": the first version starts on day 1");
        // VersionOf keeps the last match and Day subtracts fromDay, so both need rising days.
        if (v.fromDay <= lastDay) return engine::Result<DailySchedule>::Fail(name + ": fromDay does not rise");
        lastDay = v.fromDay;
        std::set<std::string> seen;
        for (const auto& [region, list] : v.places)
            for (const auto& p : list)
                if (!seen.insert(p).second)
                    return engine::Result<DailySchedule>::Fail(name + ": \"" + p + "\" is listed twice");
        // With 61 places one returns at the earliest 11 places later, so ten in a row cannot
        // repeat, even where a day spans two cycles.
        if (seen.size() <= kWindow + kQuestionsPerDay)
            return engine::Result<DailySchedule>::Fail(name + ": the pool needs more than " +
                                                          std::to_string(kWindow + kQuestionsPerDay) + " places");
    }
    return parsed;
}

const DailySchedule& DailySchedule::Shipped() {
    // A failed load is kept as well: later calls return the same empty schedule without trying
    // again.
    static const DailySchedule schedule = [] {
        auto asset = engine::Resources::Load<engine::TextAsset>(kAsset);
        if (!asset) {
            engine::Log::Error(std::string("Daily schedule missing: ") + kAsset);
            return DailySchedule{};
        }
        auto parsed = Parse(asset->text());
        if (!parsed) {
            engine::Log::Error(std::string("Daily schedule unreadable: ") + parsed.error());
            return DailySchedule{};
        }
        return *parsed;
    }();
    return schedule;
}

// With versions from day 1 and day 100, day 99 gets the first and day 100 the second. The pointer
// leads into versions and is null when none applies.
const DailyScheduleVersion* DailySchedule::VersionOf(int day) const {
    const DailyScheduleVersion* found = nullptr;
    for (const auto& v : versions)
        if (v.fromDay <= day) found = &v;
    return found;
}

PlannedRun DailySchedule::Day(int day) const {
    PlannedRun run;
    run.key = RunKey(day);
    const DailyScheduleVersion* v = day >= 1 ? VersionOf(day) : nullptr;
    if (!v) return run;
    const std::uint64_t dayIndex = static_cast<std::uint64_t>(day - v->fromDay);
    std::vector<Placed> order = FirstCycle(*v);
    const std::uint64_t n = order.size();
    const std::uint64_t first = dayIndex * kQuestionsPerDay;
    const std::vector<QuizMode> modes = DayModes(static_cast<std::uint64_t>(v->seed), dayIndex);
    std::uint64_t cycle = 0;
    // order holds one cycle at a time and i only rises, so cycles are replayed forward. With 195
    // places, day 20 of a version starting on day 1 takes positions 190 to 194 of cycle 0 and 0 to
    // 4 of cycle 1.
    for (std::uint64_t i = first; i < first + kQuestionsPerDay; ++i) {
        while (cycle < i / n) NextCycle(order, v->places.size(), static_cast<std::uint64_t>(v->seed), ++cycle);
        run.questions.push_back({modes[i - first], order[i % n].place});
    }
    return run;
}

PlannedRun DailySchedule::Practice(int day, std::uint64_t seed) const {
    PlannedRun run;
    run.key = kPracticeKey;
    const DailyScheduleVersion* v = VersionOf(day < 1 ? 1 : day);
    if (!v) return run;
    std::vector<std::string> pool;
    for (const auto& [region, list] : v->places) pool.insert(pool.end(), list.begin(), list.end());
    std::mt19937 rng = Generator(seed, kModeSalt, 0);
    // The first ten of the shuffled pool are distinct because Parse refuses duplicates and small
    // pools.
    Shuffle(pool, rng);
    const std::vector<QuizMode> modes = DayModes(rng(), 0);
    for (int i = 0; i < kQuestionsPerDay; ++i) run.questions.push_back({modes[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(i)]});
    return run;
}

std::string DailySchedule::RegionOf(const DailyScheduleVersion& version, std::string_view place) {
    for (const auto& [region, list] : version.places)
        if (std::find(list.begin(), list.end(), place) != list.end()) return region;
    return "";
}

int DailySchedule::DayOfRunKey(std::string_view key) {
    constexpr std::string_view prefix = "daily_";
    if (!key.starts_with(prefix)) return 0;
    int day = 0;
    const char* b = key.data() + prefix.size();
    const char* e = key.data() + key.size();
    auto [p, ec] = std::from_chars(b, e, day);
    // Requires the whole rest of the key to be a positive int: "daily_12" gives 12, while
    // "daily_", "daily_12x", "daily_0" and a number too large for int give 0.
    return (ec == std::errc{} && p == e && b != e && day > 0) ? day : 0;
}

}  // namespace quiz
