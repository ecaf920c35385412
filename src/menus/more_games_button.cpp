/*
 * On its first Start, either hides its own object or connects the tap that creates the window.
 */
#include "menus/more_games_button.h"

#include "core/game_controller.h"
#include "core/game_settings.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "popups/popup_text.h"

namespace quiz {

void MoreGamesButton::Describe(engine::Fields& f) { f.Field("popupTemplate", &MoreGamesButton::popupTemplate); }
ENGINE_COMPONENT(MoreGamesButton);

void MoreGamesButton::Start() {
    // A second call would connect the tap again, and one tap would then open two windows.
    if (started_) return;
    started_ = true;
    GameController* gc = GameController::Instance();
    // The settings are checked once, without waiting: if they are not ready at this moment, the
    // button hides and this code does not bring it back.
    if (!gc || !gc->IsSettingsReady() || !gc->IsMoreGamesEnabled() || gc->MoreGamesItems().empty()) {
        gameObject()->SetActive(false);
        return;
    }
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    engine::OnClick(button, this, [](MoreGamesButton& b) {
        popup_text::PlaySound("blup");
        if (b.popupTemplate) b.popupTemplate->Instantiate(engine::GameObject::FindWithTag("main_canvas"));
    });
}

}  // namespace quiz
