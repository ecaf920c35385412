/*
 * Labels the coin-multiplying button and lets it be pressed only while AdsMister has a rewarded
 * video ready. The label is set in Awake and again in Start, while Update polls the readiness each
 * frame.
 */
#include "monetization/multiply_coins_button.h"

#include <string>

#include "core/game_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/services/translation.h"
#include "monetization/ads_mister.h"

namespace quiz {

void MultiplyCoinsButton::Describe(engine::Fields& f) { f.Field("multiplayer", &MultiplyCoinsButton::multiplayer); }
ENGINE_COMPONENT(MultiplyCoinsButton);

int MultiplyCoinsButton::Multiplier() {
    GameController* gc = GameController::Instance();
    return gc && gc->IsSettingsReady() ? gc->CoinsMultiplayer() : 3;
}

// With a multiplier of 3, "{0}X" becomes "3X"; the 3 passed to replace is the length of "{0}". A
// translation without that placeholder is returned unchanged.
std::string MultiplyCoinsButton::Label() {
    // "3X"; a language may write the multiple its own way (Russian uses no Latin letter).
    std::string format = engine::Translation::Has("ads_multiplier") ? engine::Translation::Get("ads_multiplier") : "{0}X";
    if (auto at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, std::to_string(Multiplier()));
    return format;
}

void MultiplyCoinsButton::Awake() {
    // Labelled before the first frame it is seen in.
    if (multiplayer) multiplayer->SetText(Label());
}

void MultiplyCoinsButton::Start() {
    // Repeated from Awake, so settings that became ready in between still reach the label.
    if (multiplayer) multiplayer->SetText(Label());
    but = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    engine::OnClick(but.get(), this, [](MultiplyCoinsButton& b) { b.ShowAd(); });
}

void MultiplyCoinsButton::Update() {
    if (!but) but = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    const bool ready = AdsMister::RewardedReady();
    // Touches the button only when its state differs from the video's readiness.
    if (but && but->interactable() != ready) but->SetInteractable(ready);
}

}  // namespace quiz
