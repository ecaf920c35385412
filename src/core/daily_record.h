#pragma once
// The player's daily challenge: today's attempt (its answers so far) and the
// statistics of every finished day. Kept as JSON under the preference
// "daily_record"; the answers are staged from SettledAnswer, so they reach the
// disk in the same transaction as the coins and the run position of that answer.
// Practice and every other run leave it alone.
#include <optional>
#include <string>
#include <vector>

#include "core/planned_run.h"
#include "core/settled_answer.h"
#include "engine/core/result.h"

namespace quiz {

struct DailyRecord {
    static constexpr const char* kPrefKey = "daily_record";
    static constexpr int kQuestions = 10;

    // The latest day whose challenge was begun: a clock showing an earlier day is
    // not trusted with a new attempt.
    int lastPlayedDay = 0;
    // The day of the attempt below.
    int attemptDay = 0;
    std::vector<int> rights;  // 1 right, 0 wrong, per settled question
    std::vector<int> modes;   // the QuizMode of each
    // Statistics of finished days.
    int lastFinishedDay = 0;
    int currentStreak = 0;  // as of lastFinishedDay
    int bestStreak = 0;
    int daysPlayed = 0;
    int scoreSum = 0;
    std::vector<int> distribution = std::vector<int>(kQuestions + 1, 0);  // days by score 0..10

    template <class F>
    void Describe(F& f) {
        f("lastPlayedDay", lastPlayedDay);
        f("attemptDay", attemptDay);
        f("rights", rights);
        f("modes", modes);
        f("lastFinishedDay", lastFinishedDay);
        f("currentStreak", currentStreak);
        f("bestStreak", bestStreak);
        f("daysPlayed", daysPlayed);
        f("scoreSum", scoreSum);
        f("distribution", distribution);
    }
    void OnAfterDeserialize();

    enum class State {
        New,         // today not begun
        InProgress,  // begun, not all answered
        Done,        // finished: locked until the next UTC midnight
        ClockBack,   // the clock shows a day before lastPlayedDay
    };
    State StateOn(int today) const;
    bool Finished() const { return attemptDay > 0 && static_cast<int>(rights.size()) >= kQuestions; }
    int Score() const;
    // The streak as it stands on `today`: it survives today until midnight even
    // if today is not played yet, and is 0 once a whole day was missed.
    int StreakOn(int today) const;
    double AverageScore() const { return daysPlayed ? static_cast<double>(scoreSum) / daysPlayed : 0.0; }

    // Begins today's attempt; false, changing nothing, unless today is New.
    bool Begin(int today);
    // Counts one settled answer of the attempt's run; anything else (practice,
    // categories, another day's run, answers past the tenth) changes nothing.
    // True when the answer changed the record.
    bool Take(const SettledAnswer& answer);

    std::string ToJson() const;
    // An unreadable text is an error, never a half-read record.
    static engine::Result<DailyRecord> FromJson(const std::string& text);

    // What an import of `file` leaves on a device holding `here`: the file's
    // record, except that a later attempt begun here stays, and the last played
    // day never goes back, so an import grants no second attempt today.
    static DailyRecord Imported(const DailyRecord& here, DailyRecord file);

    // The stored record (an empty one when there is none; a damaged one is logged
    // and left on disk untouched until the next change).
    static DailyRecord Load();
    // Into the preference store, without saving.
    void Stage() const;

    // Listens to settled answers (stages) and finished planned runs; installed
    // once by the game's assembly.
    static void InstallListeners();
    // The day of a daily run finished since the last call, for the result screen.
    static std::optional<int> TakeFinishedDay();
};

}  // namespace quiz
