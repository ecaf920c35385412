#pragma once
// One answer as the game settled it. The game scene raises SettledAnswer::Raised
// once per answer, from the one place that settles answers, after it has staged
// the coins, the lives and the progress the answer changed in the preference
// store and before it commits them: whatever a listener stages there (a memory
// record, a statistic) reaches the disk in the same transaction. Listeners stage
// and never save. Whatever learns from answers (statistics, review, the daily
// challenge) listens here, never in a screen component, and so sees every mode
// the same way.
#include <string>

#include "core/category_key.h"
#include "engine/core/event.h"

namespace quiz {

struct SettledAnswer {
    // The run it belongs to: a category key ("europe_Flag") or a planned run's
    // key ("review", "daily_123", "practice").
    std::string runKey;
    // How it was asked: Flag, Capital, Country, Letters or Map.
    QuizMode mode = QuizMode::Unknown;
    // The country the question was about, spelt as the country lists spell it
    // (the key of its flag and its translations).
    std::string place;
    // The country picked, spelt the same way; empty when the answer names no
    // country (a Letters word typed wrong, a hint that completed the answer).
    std::string picked;
    bool right = false;
    // From the question being shown to the answer.
    double seconds = 0;

    static inline engine::Event<const SettledAnswer&> Raised;
};

}  // namespace quiz
