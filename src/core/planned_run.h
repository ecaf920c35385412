#pragma once
// A run of questions chosen by a feature rather than drawn from a category's
// queue: review of due places, the daily challenge, practice. Each question
// carries its own mode, so one run can mix Flag, Capital, Country, Letters and
// Map questions on the normal question screens. The menu builds one and hands
// it to OpenPlannedRun; the game scene plays it with the same coins and hints
// as a category, keeps its position under "planned_<key>" so a quit or a kill
// resumes it, and reports every answer through SettledAnswer with `key` as the
// run key. A planned run has no three-mistake loss: each question is answered
// once, right or wrong (a wrong pick shows the right answer), and the run ends
// after its last question with PlannedRunFinished, then returns to the menu.
#include <functional>
#include <string>
#include <vector>

#include "core/category_key.h"
#include "engine/core/event.h"

namespace quiz {

struct PlannedQuestion {
    QuizMode mode = QuizMode::Unknown;
    std::string place;  // spelt as the country lists spell it
    bool operator==(const PlannedQuestion&) const = default;
};

struct PlannedRun {
    std::string key;  // "review", "daily_123", "practice"
    std::vector<PlannedQuestion> questions;
    bool operator==(const PlannedRun&) const = default;
};

struct PlannedRunResult {
    std::string key;
    std::vector<bool> rights;  // one per question, in the run's order
};

// Raised once when the last question of a planned run is settled (its answer
// committed), before the game scene returns to the menu.
inline engine::Event<const PlannedRunResult&> PlannedRunFinished;

// Opens the game scene on `run`. The game scene installs the handler at
// start-up; without one (unit tests, tools) the call logs and does nothing.
void OpenPlannedRun(const PlannedRun& run);
std::function<void(const PlannedRun&)>& PlannedRunHandler();

}  // namespace quiz
