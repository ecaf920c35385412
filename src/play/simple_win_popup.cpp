/*
 * Fills the win popup once, in Awake, from the session's question and the "curcor" preference,
 * then connects its buttons. The text helpers turn names and rewards into what the player reads.
 * The description and the coin offer share an action row, which is shown while either applies.
 * When a rewarded video pays, WireMultiply's callback adds the missing coins, rewrites the cost
 * line and hides the offer.
 */
#include "play/simple_win_popup.h"

#include <algorithm>
#include <cctype>

#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/log.h"
#include "core/title_case.h"
#include "monetization/ads_mister.h"
#include "monetization/multiply_coins_button.h"
#include "play/level_state_controller.h"
#include "play/utils.h"
#include "core/sounds_controller.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "play/education.h"
#include "play/play_session.h"

namespace quiz {

namespace {

bool IsAsciiLetter(unsigned char c) { return std::isalpha(c) != 0; }

// Title case of one word: upper after a separator, lower inside a word; a word
// written wholly in capitals stays (abbreviations). Bytes of UTF-8 sequences are
// letters that keep their case.
std::string TitleCase(std::string_view word) {
    // An empty word or one made of digits has no lower-case letter either, so it also comes back
    // unchanged.
    bool anyLower = false;
    for (unsigned char c : word) anyLower |= std::islower(c) != 0;
    if (!anyLower) return std::string(word);
    std::string out;
    out.reserve(word.size());
    bool inWord = false;
    for (unsigned char c : word) {
        if (IsAsciiLetter(c)) {
            out += static_cast<char>(inWord ? std::tolower(c) : std::toupper(c));
            inWord = true;
        } else if (c >= 0x80) {
            out += static_cast<char>(c);
            // Marks the word as begun, so an ASCII letter following an accented first letter is
            // not capitalized.
            inWord = true;
        } else {
            out += static_cast<char>(c);
            // An apostrophe doesn't end the word: "o'neil" becomes "O'neil", while "jean-paul"
            // becomes "Jean-Paul".
            if (c != '\'') inWord = false;
        }
    }
    return out;
}

}  // namespace

// Falls back to the identifier itself when there is no translation or the translation is empty, so
// a missing entry doesn't blank the name.
std::string SimpleWinPopup::AnswerName(const std::string& identifier) {
    // "curcor" holds an identifier; the player reads the name in the game's language.
    if (engine::Translation::Has(identifier)) {
        std::string name = engine::Translation::Get(identifier);
        if (!name.empty()) return name;
    }
    return identifier;
}

// Splits on single spaces and puts each one back, so spacing survives: "bank of  us" becomes "Bank
// of  US". The double space yields an empty word, which adds nothing. Small words stay lower case
// even at the start.
std::string SimpleWinPopup::CapitalizeWords(std::string_view input) {
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t end = input.find(' ', start);
        // When no space is left, npos serves as the length and takes the rest of the input.
        const std::string_view word = input.substr(start, end == std::string_view::npos ? end : end - start);
        if (start > 0) out += ' ';
        if (word == "us")
            out += "US";
        else if (word == "and" || word == "of" || word == "the" || HasUpperCase(word))
            out += word;  // small words, and names a translator already cased
        else
            out += TitleCase(word);
        // Tested after the word is written, so the last word is kept; an empty input passes once
        // and returns empty.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

std::string SimpleWinPopup::CostText(const QuestionState& q) {
    // The line tells what reached the balance, nothing else.
    if (const std::int32_t paid = q.lastAnswerReward; paid > 0) return "+" + std::to_string(paid);
    const std::int32_t coins = q.completeLvlCoins;
    auto* controller = GameController::Instance();
    const bool options = q.currentLevel.AnswerType() == AnswerType::Variants;
    // With bets on an option question, the amount comes from the stake and completeLvlCoins only
    // chooses the sign: a stake of 50 reads "-50" when it is 0 and "+50" otherwise.
    if (controller && controller->UseBets() && options)
        return (coins != 0 ? "+" : "-") + std::to_string(q.GetHintPrice(Hint::bet));
    // Zero is shown without a sign, and a negative number brings its own minus.
    return coins >= 1 ? "+" + std::to_string(coins) : std::to_string(coins);
}

void SimpleWinPopup::Describe(engine::Fields& f) {
    f.Field("answer", &SimpleWinPopup::answer);
    f.Field("cost", &SimpleWinPopup::cost);
    f.Field("continueButton", &SimpleWinPopup::continueButton);
    f.Field("description", &SimpleWinPopup::description);
    f.Field("doubleCoins", &SimpleWinPopup::doubleCoins);
    f.Field("actions", &SimpleWinPopup::actions);
    f.Field("descriptionPopup", &SimpleWinPopup::descriptionPopup);
    f.Field("isDescription", &SimpleWinPopup::isDescription);
    f.Field("isMultiply", &SimpleWinPopup::isMultiply);
}

void SimpleWinPopup::Awake() {
    const QuestionState& q = PlaySession::Of(*gameObject()).question;
    if (q.currentLevel.AnswerType() != AnswerType::Variants) PlaySound("trill");

    if (answer) answer->SetText(ShownName(engine::PlayerPrefs::GetString("curcor")));
    if (cost) cost->SetText(CostText(q));

    engine::OnClick(continueButton.get(), this, [](SimpleWinPopup&) {
        StopEffects();
        Utils::OnLevelComplete();
    });

    // Copied because the click handler below captures it and runs long after Awake.
    const std::string text = q.imageDescription;
    isDescription = !text.empty();
    auto* gc = GameController::Instance();
    // The offer needs a rewarded video: none where the game runs without ads.
    isMultiply = gc && gc->IsSettingsReady() && gc->MultipleCoinsAdReward() && q.completeLvlCoins > 0 &&
                 AdsMister::VideosOffered();
    if (actions) actions->SetActive(isDescription || isMultiply);

    if (description) {
        description->gameObject()->SetActive(isDescription);
        if (isDescription) {
            engine::OnClick(description.get(), this, [text](SimpleWinPopup& p) {
                if (p.descriptionPopup) {
                    p.descriptionPopup->SetActive(true);
                    if (auto* label = p.descriptionPopup->GetComponentInChildren<engine::Text>(true))
                        label->SetText(text);
                }
                PlaySound("blup");
                // Opening the description uses up its button, so the row stays only if the coin
                // offer is still active; once the video has paid, that is no longer the case.
                if (p.actions) p.actions->SetActive(p.doubleCoins && p.doubleCoins->gameObject()->activeSelf());
                if (p.description) p.description->gameObject()->SetActive(false);
            });
            Education::TryToEducate(LocalizationItemType::education_task_description, description->gameObject());
        }
    }

    if (doubleCoins) {
        doubleCoins->gameObject()->SetActive(isMultiply);
        if (isMultiply) WireMultiply(doubleCoins.get(), cost.get());
    }
}

// Prefers what was actually paid and otherwise takes the completion reward, floored at zero so a
// negative reward cannot be multiplied.
std::int32_t SimpleWinPopup::PaidCoins(const QuestionState& q) {
    if (q.lastAnswerReward > 0) return q.lastAnswerReward;
    return std::max<std::int32_t>(0, q.completeLvlCoins);
}

void SimpleWinPopup::WireMultiply(engine::Button* button, engine::Text* costText) {
    // The offer button owns its own wiring: it goes when the video has paid.
    engine::OnClick(button, button, [line = engine::Ref<engine::Text>(costText)](engine::Button& pressed) {
        // The video finishes later, so the callback holds references and tests each before
        // touching it. The coins are granted first and don't depend on the popup's widgets still
        // being there.
        engine::Ref<engine::Button> offer(&pressed);
        AdsMister* ads = AdsMister::instance.get();
        if (!ads || !offer) return;
        // The answer's coins are in already: the video adds the rest of the multiple, once.
        const std::int32_t paid = PaidCoins(PlaySession::Of(*offer->gameObject()).question);
        // With 20 coins paid and a multiplier of 3 the total is 60: the video adds 40, and the
        // cost line then reads "+60". Both numbers are fixed at the click, so the promised and
        // granted amounts agree.
        const std::int32_t total = paid * MultiplyCoinsButton::Multiplier();
        ads->ShowRewardVideo(
            [offer, line, paid, total] {
                if (GameController* gc = GameController::Instance()) gc->EarnCoins(total - paid, true);
                if (line) line->SetText("+" + std::to_string(total));
                if (offer) offer->gameObject()->SetActive(false);
            },
            std::to_string(total - paid) + " coins");
    });
}

}  // namespace quiz

ENGINE_COMPONENT(quiz::SimpleWinPopup);
