/*
 * Folds each settled answer into JSON texts in the preference store and derives recall, due
 * places, streaks and look-alikes from them. Learn is the path in: it loads a text, changes the
 * parsed copy and stages the whole text again. Each Parse function must agree with its Write
 * function on the order of the array elements. A parser turns down the whole text for one bad
 * entry, and the loaders then hand out an empty set. Recall, IsDue, Streak and the look-alike
 * lists work on the values passed in and touch no storage.
 */
#include "core/memory_records.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "core/settled_answer.h"
#include "engine/storage/player_prefs.h"

namespace quiz {

namespace {

using nlohmann::json;

constexpr double kSecondsPerDay = 86400;

// Exceptions are switched off, so malformed text comes back as a discarded value instead of a
// throw.
std::optional<json> ParseJson(std::string_view text) {
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

// The type is tested first because get throws on anything but a number. The upper bound of 2^31
// lets callers read the value as an int without overflow.
bool IsCount(const json& v) { return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < (1LL << 31); }

QuizMode ModeFromName(const std::string& name) { return CategoryKey::Parse(name).mode; }

}  // namespace

std::string MemoryRecords::Key(QuizMode mode) { return std::string("memory_") + QuizModeName(mode); }

std::optional<MemoryRecords::Places> MemoryRecords::ParsePlaces(std::string_view text) {
    auto parsed = ParseJson(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    Places places;
    for (const auto& [place, v] : parsed->items()) {
        // [answers, rights, last seen, stability, difficulty, last answer right (0/1)]
        if (place.empty() || !v.is_array() || v.size() != 6 || !IsCount(v[0]) || !IsCount(v[1]) ||
            !v[2].is_number_integer() || !v[3].is_number() || !v[4].is_number() || !IsCount(v[5]) || v[5].get<int>() > 1)
            return std::nullopt;
        MemoryRecord r;
        r.answers = v[0].get<int>();
        r.rights = v[1].get<int>();
        r.lastSeen = v[2].get<std::int64_t>();
        r.memory = {v[3].get<double>(), v[4].get<double>()};
        r.lastRight = v[5].get<int>() == 1;
        // A stability of 0 is accepted: Recall then gives 0, and Next treats the following answer
        // as a first one.
        if (r.rights > r.answers || !std::isfinite(r.memory.stability) || r.memory.stability < 0 ||
            !std::isfinite(r.memory.difficulty) || r.memory.difficulty < 0 || r.memory.difficulty > 10)
            return std::nullopt;
        places[place] = r;
    }
    return places;
}

std::string MemoryRecords::WritePlaces(const Places& places) {
    json out = json::object();
    for (const auto& [place, r] : places)
        out[place] = json::array({r.answers, r.rights, r.lastSeen, r.memory.stability, r.memory.difficulty,
                                  r.lastRight ? 1 : 0});
    return out.dump();
}

std::optional<std::vector<Confusion>> MemoryRecords::ParseConfusions(std::string_view text) {
    auto parsed = ParseJson(text);
    if (!parsed || !parsed->is_array()) return std::nullopt;
    std::vector<Confusion> out;
    for (const auto& v : *parsed) {
        // [mode, asked, picked, count]
        if (!v.is_array() || v.size() != 4 || !v[0].is_string() || !v[1].is_string() || !v[2].is_string() ||
            !IsCount(v[3]))
            return std::nullopt;
        Confusion c{ModeFromName(v[0].get<std::string>()), v[1].get<std::string>(), v[2].get<std::string>(),
                    v[3].get<int>()};
        if (c.mode == QuizMode::Unknown || c.asked.empty() || c.picked.empty()) return std::nullopt;
        out.push_back(std::move(c));
    }
    // Sorting on every read means Learn can raise a count or append a pair without keeping the
    // order itself. Pairs with equal counts stay in stored order.
    std::stable_sort(out.begin(), out.end(), [](const Confusion& a, const Confusion& b) { return a.count > b.count; });
    return out;
}

std::string MemoryRecords::WriteConfusions(const std::vector<Confusion>& confusions) {
    json out = json::array();
    for (const auto& c : confusions) out.push_back(json::array({QuizModeName(c.mode), c.asked, c.picked, c.count}));
    return out.dump();
}

std::optional<MemoryRecords::Days> MemoryRecords::ParseDays(std::string_view text) {
    auto parsed = ParseJson(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    Days days;
    for (const auto& [day, v] : parsed->items()) {
        // "<day number>": [answers, rights]
        char* end = nullptr;
        // The end pointer must reach the end of the key, so "20000" passes and "20000x" does not.
        // The upper limit also catches a number too long for strtol and keeps the cast to int in
        // range.
        const long number = std::strtol(day.c_str(), &end, 10);
        if (day.empty() || *end != '\0' || number < 0 || number > 1'000'000 || !v.is_array() || v.size() != 2 ||
            !IsCount(v[0]) || !IsCount(v[1]) || v[1].get<int>() > v[0].get<int>())
            return std::nullopt;
        days[static_cast<int>(number)] = {v[0].get<int>(), v[1].get<int>()};
    }
    return days;
}

std::string MemoryRecords::WriteDays(const Days& days) {
    json out = json::object();
    for (const auto& [day, a] : days) out[std::to_string(day)] = json::array({a.answers, a.rights});
    return out.dump();
}

MemoryRecords::Places MemoryRecords::Load(QuizMode mode) {
    return ParsePlaces(engine::PlayerPrefs::GetString(Key(mode), "{}")).value_or(Places{});
}

std::vector<Confusion> MemoryRecords::LoadConfusions() {
    return ParseConfusions(engine::PlayerPrefs::GetString(kConfusionsKey, "[]")).value_or(std::vector<Confusion>{});
}

MemoryRecords::Days MemoryRecords::LoadDays() {
    return ParseDays(engine::PlayerPrefs::GetString(kDaysKey, "{}")).value_or(Days{});
}

// Takes an answer through three steps: the place's record, the confused pair, the day. A miss
// followed by a right pick of the same question in the same run leaves one answer and no rights in
// the record, but two answers and one right in the day.
void MemoryRecords::Learn(const SettledAnswer& answer, std::int64_t now) {
    if (answer.mode == QuizMode::Unknown || answer.place.empty()) return;

    Places places = Load(answer.mode);
    // Creates a zero record for a place not seen before. On a retry the map is not written back,
    // so nothing of it is kept.
    MemoryRecord& r = places[answer.place];
    const std::string question = answer.runKey + "|" + QuizModeName(answer.mode) + "|" + answer.place;
    bool retry = false;
    if (!answer.right) {
        // Overwrites the question of an earlier miss, so only the latest one can be matched by a
        // retry.
        engine::PlayerPrefs::SetString(kLastMissKey, question);
    } else if (engine::PlayerPrefs::GetString(kLastMissKey) == question) {
        retry = true;
        // Forgetting the miss here lets a later right pick of the same question count as a recall
        // again.
        engine::PlayerPrefs::DeleteKey(kLastMissKey);
    }
    if (!retry) {
        // A new record has lastSeen 0, which would read as decades since 1970. This must come
        // before lastSeen is set to now below.
        const double elapsed = r.answers > 0 ? ElapsedDays(r.lastSeen, now) : 0;
        r.memory = MemoryModel::Next(r.memory, answer.right, elapsed);
        r.answers += 1;
        r.rights += answer.right ? 1 : 0;
        r.lastSeen = now;
        r.lastRight = answer.right;
        engine::PlayerPrefs::SetString(Key(answer.mode), WritePlaces(places));
    }

    // A pair needs a picked place that differs from the one asked. Direction is kept: asked A,
    // picked B is a separate entry from asked B, picked A, and LookAlikes adds them up.
    if (!answer.right && !answer.picked.empty() && answer.picked != answer.place) {
        std::vector<Confusion> confusions = LoadConfusions();
        auto it = std::find_if(confusions.begin(), confusions.end(), [&](const Confusion& c) {
            return c.mode == answer.mode && c.asked == answer.place && c.picked == answer.picked;
        });
        if (it == confusions.end())
            confusions.push_back({answer.mode, answer.place, answer.picked, 1});
        else
            it->count += 1;
        engine::PlayerPrefs::SetString(kConfusionsKey, WriteConfusions(confusions));
    }

    Days days = LoadDays();
    // Retries count here too. The map is ordered by day number, so the trimming below drops the
    // oldest entries first; days without an answer have no entry and use up none of the limit.
    DayActivity& today = days[DayNumber(now)];
    today.answers += 1;
    today.rights += answer.right ? 1 : 0;
    while (static_cast<int>(days.size()) > kDaysKept) days.erase(days.begin());
    engine::PlayerPrefs::SetString(kDaysKey, WriteDays(days));
}

// Hands out a reference, so assigning to it replaces the clock. The listener asks for it at each
// answer, so a replacement also works after InstallListener.
std::function<std::int64_t()>& MemoryRecords::Clock() {
    static std::function<std::int64_t()> clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    return clock;
}

// The flag keeps a second call from subscribing Learn twice, which would count each answer double.
void MemoryRecords::InstallListener() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SettledAnswer::Raised.Add([](const SettledAnswer& answer) { Learn(answer, Clock()()); });
}

// A clock that was set back gives 0 rather than negative days; 43200 seconds give 0.5.
double MemoryRecords::ElapsedDays(std::int64_t from, std::int64_t to) {
    return std::max<double>(0, static_cast<double>(to - from) / kSecondsPerDay);
}

int MemoryRecords::DayNumber(std::int64_t unixSeconds) {
    // The player's calendar day, so a streak turns at local midnight.
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // Adding the offset from UTC makes the division turn at local midnight. At 82800 seconds
    // (23:00 UTC on day 0) and an offset of 7200 the sum is 90000, which falls in day 1.
    const std::int64_t shifted = unixSeconds + local.tm_gmtoff;
    return static_cast<int>(std::floor(static_cast<double>(shifted) / kSecondsPerDay));
}

int MemoryRecords::Streak(const Days& days, int today) {
    auto played = [&](int day) {
        auto it = days.find(day);
        return it != days.end() && it->second.answers > 0;
    };
    // Starting from yesterday keeps a streak alive until today's first answer. With days 10 and 11
    // played, today = 12 gives 2 and today = 13 gives 0.
    int day = played(today) ? today : today - 1;
    int streak = 0;
    while (played(day)) {
        ++streak;
        --day;
    }
    return streak;
}

double MemoryRecords::Recall(const MemoryRecord& record, std::int64_t now) {
    if (record.answers == 0) return 0;
    return MemoryModel::Retrievability(ElapsedDays(record.lastSeen, now), record.memory.stability);
}

bool MemoryRecords::IsDue(const MemoryRecord& record, std::int64_t now) {
    // A place never asked is not due, although its recall of 0 would pass the test below. A miss
    // is due even while recall is still close to 1.
    if (record.answers == 0) return false;
    return !record.lastRight || Recall(record, now) < MemoryModel::kDesiredRetention;
}

std::vector<std::string> MemoryRecords::LookAlikes(const std::vector<Confusion>& confusions,
                                                   const std::string& place, QuizMode mode) {
    // Both directions add to one count: asked A, picked B twice and asked B, picked A once give B
    // a count of 3 for A. The map is ordered by name, and the stable sort keeps that order among
    // equal counts.
    std::map<std::string, int> counts;
    for (const auto& c : confusions) {
        if (c.mode != mode) continue;
        if (c.asked == place) counts[c.picked] += c.count;
        if (c.picked == place) counts[c.asked] += c.count;
    }
    std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> out;
    for (auto& [name, count] : sorted) out.push_back(name);
    return out;
}

std::vector<std::string> MemoryRecords::PreferLookAlikes(const std::vector<Confusion>& confusions,
                                                         const std::string& place, QuizMode mode,
                                                         const std::vector<std::string>& shipped) {
    // The player's own look-alikes go in first and push out options from the end of the shipped
    // list. With look-alikes X, Y and shipped Y, Z, W the list grows to X, Y, Z, W and is cut to
    // X, Y, Z.
    std::vector<std::string> out = LookAlikes(confusions, place, mode);
    for (const std::string& s : shipped)
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    if (!shipped.empty() && out.size() > shipped.size()) out.resize(shipped.size());
    return out;
}

}  // namespace quiz
