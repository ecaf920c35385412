#include "monetization/multiply_coins_button.h"

#include <string>

#include "core/game_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "monetization/ads_mister.h"

namespace quiz {

void MultiplyCoinsButton::Describe(engine::Fields& f) { f.Field("multiplayer", &MultiplyCoinsButton::multiplayer); }
ENGINE_COMPONENT(MultiplyCoinsButton);

int MultiplyCoinsButton::Multiplier() {
    GameController* gc = GameController::Instance();
    return gc && gc->IsSettingsReady() ? gc->CoinsMultiplayer() : 3;
}

void MultiplyCoinsButton::Awake() {
    // Labelled before the first frame it is seen in.
    if (multiplayer) multiplayer->SetText(std::to_string(Multiplier()) + "X");
}

void MultiplyCoinsButton::Start() {
    if (multiplayer) multiplayer->SetText(std::to_string(Multiplier()) + "X");
    but = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    engine::OnClick(but.get(), this, [](MultiplyCoinsButton& b) { b.ShowAd(); });
}

void MultiplyCoinsButton::Update() {
    if (!but) but = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    const bool ready = AdsMister::RewardedReady();
    if (but && but->interactable() != ready) but->SetInteractable(ready);
}

}  // namespace quiz
