#pragma once
// What the player remembers: per place and mode a memory record (answers,
// rights, last seen, the memory model's state), the pairs the player mixed up
// (asked X, picked Y) and the answers of each day. Kept in the preference store
// under keys of their own beside the game's ("memory_<Mode>",
// "memory_confusions", "stats_days", "memory_last_miss"), so old data folders
// load unchanged and a record reaches the disk in the same transaction as the
// coins of its answer:
// the listener installed by InstallListener stages on every settled answer and
// never saves.
//
// Reads parse the stored text each time (a few hundred entries): nothing is
// cached, so a reopened or imported store is never shadowed by a stale copy.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/category_key.h"
#include "core/memory_model.h"

namespace quiz {

struct SettledAnswer;

struct MemoryRecord {
    int answers = 0;
    int rights = 0;
    std::int64_t lastSeen = 0;  // unix seconds of the last answer
    MemoryState memory;
    bool lastRight = false;  // a miss is due at once, to be relearnt
    bool operator==(const MemoryRecord&) const = default;
};

struct Confusion {
    QuizMode mode = QuizMode::Unknown;
    std::string asked;
    std::string picked;
    int count = 0;
    bool operator==(const Confusion&) const = default;
};

struct DayActivity {
    int answers = 0;
    int rights = 0;
    bool operator==(const DayActivity&) const = default;
};

class MemoryRecords {
public:
    using Places = std::map<std::string, MemoryRecord>;
    using Days = std::map<int, DayActivity>;  // local calendar day number -> answers

    static constexpr const char* kConfusionsKey = "memory_confusions";
    static constexpr const char* kDaysKey = "stats_days";
    // Days of activity kept: enough for a year's streak and the 30-day chart.
    static constexpr int kDaysKept = 400;

    static std::string Key(QuizMode mode);  // "memory_Flag", ...

    static Places Load(QuizMode mode);
    static std::vector<Confusion> LoadConfusions();  // most frequent first
    static Days LoadDays();

    // The question of the run's last miss ("<run>|<Mode>|<place>"). A category
    // keeps a missed question on screen until it is picked right; that pick
    // comes after its answer was taught, so it counts for the day, not as a recall.
    static constexpr const char* kLastMissKey = "memory_last_miss";

    // Stages one settled answer: its record, its confused pair, its day.
    static void Learn(const SettledAnswer& answer, std::int64_t now);
    // Subscribes Learn to every settled answer, stamped by Clock().
    static void InstallListener();
    // Unix seconds; replaced by tests and the bench.
    static std::function<std::int64_t()>& Clock();

    // Days between two instants, and the local calendar day of one.
    static double ElapsedDays(std::int64_t from, std::int64_t to);
    static int DayNumber(std::int64_t unixSeconds);
    // Days played in a row, ending today (or yesterday, when today has no answer yet).
    static int Streak(const Days& days, int today);

    static double Recall(const MemoryRecord& record, std::int64_t now);
    static bool IsDue(const MemoryRecord& record, std::int64_t now);

    // The places this player picked when asked `place` in `mode`, or was asked
    // when picking it, most often first.
    static std::vector<std::string> LookAlikes(const std::vector<Confusion>& confusions, const std::string& place,
                                               QuizMode mode);

    // `shipped` wrong options with this player's own look-alikes of `place` in
    // `mode` first, as many as `shipped` holds (all of them when it is empty).
    static std::vector<std::string> PreferLookAlikes(const std::vector<Confusion>& confusions,
                                                     const std::string& place, QuizMode mode,
                                                     const std::vector<std::string>& shipped);

    // The stored texts, parsed and written; nullopt for text that is not a
    // valid record set. Export and import go through these.
    static std::optional<Places> ParsePlaces(std::string_view text);
    static std::string WritePlaces(const Places& places);
    static std::optional<std::vector<Confusion>> ParseConfusions(std::string_view text);
    static std::string WriteConfusions(const std::vector<Confusion>& confusions);
    static std::optional<Days> ParseDays(std::string_view text);
    static std::string WriteDays(const Days& days);
};

}  // namespace quiz
