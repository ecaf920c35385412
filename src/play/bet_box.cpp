/*
 * Writes the four stakes from the game settings onto the picker's labels.
 */
#include "play/bet_box.h"

#include <string>

#include "engine/core/component_registry.h"
#include "core/game_controller.h"

namespace quiz {

void BetBox::Awake() {
    auto* gc = GameController::Instance();
    if (!gc || !gc->IsSettingsReady()) return;
    const std::int32_t amounts[] = {gc->FirstBet(), gc->SecondBet(), gc->ThirdBet(),
                                    gc->FourthBet()};
    // ChoseAnAnswerManager reads the stake back from this text, so a label must hold a plain
    // number. Labels after the fourth keep their scene text.
    for (std::size_t i = 0; i < buttons.size() && i < 4; ++i)
        if (buttons[i]) buttons[i]->SetText(std::to_string(amounts[i]));
}

void BetBox::Describe(engine::Fields& f) {
    f.Field("buttons", &BetBox::buttons);
    f.Field("betBut", &BetBox::betBut);
}

ENGINE_COMPONENT(BetBox);

}  // namespace quiz
