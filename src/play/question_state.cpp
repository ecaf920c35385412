/*
 * Prices a question's hints by one of two routes: from the stake for option questions, or from the
 * solve price and answer length for typed ones. Both write into hintsCost, which GetHintPrice
 * reads back with 0 for a missing entry. The typed route needs Hint::complete and
 * rightAnswerNoSpaces filled in beforehand; without a solve price its results are 0.
 */
#include "play/question_state.h"

#include <algorithm>
#include <cmath>

#include "core/game_controller.h"
#include "play/board_letters.h"

namespace quiz {

namespace {

// Rounds to the nearest integer, halves to the even neighbour.
std::int32_t RoundEven(float v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

}  // namespace

std::int32_t QuestionState::GetHintPrice(Hint hint) const {
    auto it = hintsCost.find(hint);
    return it == hintsCost.end() ? 0 : it->second;
}

void QuestionState::PrepareSingleChoiceModeState(std::int32_t reward) {
    GameController* gc = GameController::Instance();
    const bool useBets = gc && gc->UseBets();
    hintsCost[Hint::bet] = reward;
    std::int32_t r = reward;
    // A zero stake leaves the completion reward and the recorded bet untouched and only reprices
    // the hints.
    if (reward == 0) {
        r = completeLvlCoins;
    } else if (useBets) {
        completeLvlCoins = 2 * reward;
    } else {
        infoTosave.levelBet = reward;
    }
    if (useBets) {
        // A stake of 100 gives 50 here, then 90 for two options and 60 for chance.
        const std::int32_t b = RoundEven(static_cast<float>(r) * 0.5f);
        hintsCost[Hint::one_option] = b;
        hintsCost[Hint::two_options] = RoundEven(static_cast<float>(b) * 1.8f);
        hintsCost[Hint::chance] = RoundEven(static_cast<float>(b) * 1.2f);
    } else {
        const float f = gc && gc->DeductCoinsWhenWrong() ? 1.2f : 1.0f;
        // A stake of 100 gives 36 and a chance price of 43; with coins deducted for wrong answers,
        // 43 and 52.
        const std::int32_t b = RoundEven(static_cast<float>(r) * f / 2.8f);
        hintsCost[Hint::one_option] = b;
        hintsCost[Hint::two_options] = 30;
        hintsCost[Hint::chance] = RoundEven(static_cast<float>(b) * 1.2f);
    }
}

void QuestionState::PrepareInputModeState() {
    const double p = GetHintPrice(Hint::complete);
    const double n = static_cast<double>(GlyphCount(rightAnswerNoSpaces));
    const auto capped = [p](double v) { return static_cast<std::int32_t>(std::min(p, v)); };
    // An empty answer has nothing to reveal letter by letter: the price is the solve price.
    if (p >= 100) {
        // Rounded up to tens, then capped at the solve price: 100 with five glyphs gives 60 here
        // and 50 per letter.
        hintsCost[Hint::excess] = capped(std::ceil(p / 1.8 / 10) * 10);
        hintsCost[Hint::one_letter] = n > 0 ? capped(std::ceil(p * 2.5 / n / 10) * 10) : capped(p);
    } else {
        hintsCost[Hint::excess] = capped(std::ceil(p / 1.8));
        hintsCost[Hint::one_letter] = n > 0 ? capped(std::ceil(p * 2.5 / n)) : capped(p);
    }
}

}  // namespace quiz
