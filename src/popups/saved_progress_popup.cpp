/*
 * Shows the coins and levels held in the controller's savedProgress and lets the player choose.
 * OnOpen fills the texts once and wires the buttons: yes passes the decision to the controller, no
 * just closes the popup.
 */
#include "popups/saved_progress_popup.h"

#include "core/game_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_text.h"

namespace quiz {

void SavedProgressPopup::Describe(engine::Fields& f) {
    f.Field("coins", &SavedProgressPopup::coins);
    f.Field("info", &SavedProgressPopup::info);
    f.Field("yes", &SavedProgressPopup::yes);
    f.Field("no", &SavedProgressPopup::no);
}
ENGINE_COMPONENT(SavedProgressPopup);

void SavedProgressPopup::OnOpen() {
    popup_text::SetFrameTitle(popup_text::Term("ui_pop_cloud_title"));
    GameController* gc = GameController::Instance();
    if (gc && coins)
        coins->SetText(popup_text::Fill(popup_text::Term("ui_pop_cloud_coins"), "coins",
                                        std::to_string(gc->savedProgress.coinsCount)));
    if (gc && info) {
        // Starts from the text already in the field, so the levels follow it, one per line:
        // directory "flags" at level 7 adds "flags 7".
        std::string lines = info->text();
        for (const LevelInfo& level : gc->savedProgress.levelsInfo)
            lines += level.directoryName + " " + std::to_string(level.currentLevel) + "\n";
        info->SetText(lines);
    }
    engine::OnClick(yes.get(), this, [](SavedProgressPopup&) {
        // The controller is looked up again at the click, since it may have changed since opening.
        if (GameController* c = GameController::Instance()) c->SaveFromGP();
    });
    engine::OnClick(no.get(), this, [](SavedProgressPopup&) {
        if (auto* popups = GenericPopupController::Current()) popups->Close();
    });
}

}  // namespace quiz
