#include "play/sugget_gp_games_popup.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "loading/game_startup.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_text.h"

namespace quiz {

void SuggetGPGamesPopup::Describe(engine::Fields& f) {
    f.Field("yes", &SuggetGPGamesPopup::yes);
    f.Field("no", &SuggetGPGamesPopup::no);
}
ENGINE_COMPONENT(SuggetGPGamesPopup);

// No cloud service signs anyone in on this platform: either answer closes, and
// "no" stops the suggestion for good ("gpgames" = 1).
void SuggetGPGamesPopup::OnOpen() {
    popup_text::SetFrameTitle(popup_text::Term("ui_pop_cloud_title"));
    engine::OnClick(yes.get(), this, [](SuggetGPGamesPopup&) {
        popup_text::PlaySound("menus");
        if (auto* popups = GameStartup::popup()) popups->Close();
    });
    engine::OnClick(no.get(), this, [](SuggetGPGamesPopup&) {
        popup_text::PlaySound("menus");
        engine::PlayerPrefs::SetInt("gpgames", 1);
        if (auto* popups = GameStartup::popup()) popups->Close();
    });
}

}  // namespace quiz
