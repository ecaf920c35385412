#pragma once
// The short win popup (template "templates/GamePopups/SimpleWinPopup", nested
// inactive into the game scene; shown by the level screen when the settings ask
// for the simplified popup). Paths from its root "SimpleWinPopup":
//   Panel/Answer, Panel/Cost          `answer`, `cost` texts
//   Panel/Continue                    `continueButton`
//   Panel/Actions                     `actions`, holding Description and DoubleCoins
//   Panel/Description                 `descriptionPopup` with its child "Text"
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

struct QuestionState;

class SimpleWinPopup : public engine::Component {
public:
    engine::Ref<engine::Text> answer;
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> description;
    engine::Ref<engine::Button> doubleCoins;
    engine::Ref<engine::GameObject> actions;
    engine::Ref<engine::GameObject> descriptionPopup;
    bool isDescription = false;
    bool isMultiply = false;

    // Title case for the answer line: "us" in capitals, "and", "of", "the" as
    // they are, every other word Title Case.
    static std::string CapitalizeWords(std::string_view input);
    // The display name of an answer identifier (the identifier itself when untranslated).
    static std::string AnswerName(const std::string& identifier);
    // The coin line: signed reward, or the stake in bet mode.
    static std::string CostText(const QuestionState& q);
    // The coins the answer paid (what the multiply offer multiplies).
    static std::int32_t PaidCoins(const QuestionState& q);
    // The multiply offer: a rewarded video that, watched to the end, brings the
    // answer's coins to their multiple once and says so on `costText`.
    static void WireMultiply(engine::Button* button, engine::Text* costText);

    void Awake() override;

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
