/*
 * Fills the more-games popup with one row for each entry in the settings. Awake hides the template
 * row, and OnOpen clones it under the same parent, fills the clone by child path and then shows
 * it. The paths in the code must therefore match the template's hierarchy.
 */
#include "menus/more_games_popup.h"

#include "core/game_controller.h"
#include "core/game_settings.h"
#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/image.h"
#include "popups/popup_text.h"

namespace quiz {

void MoreGamesPopup::Describe(engine::Fields& f) { f.Field("button", &MoreGamesPopup::button); }
ENGINE_COMPONENT(MoreGamesPopup);

void MoreGamesPopup::Awake() {
    if (button) button->SetActive(false);
}

void MoreGamesPopup::OnOpen() {
    popup_text::SetFrameTitle(popup_text::Term("ui_pop_more_games_title"));
    GameController* gc = GameController::Instance();
    if (!button || !gc || !gc->IsSettingsReady()) return;
    engine::GameObject* parent = button->parent();
    // Numbers the rows in list order, giving Game_0, Game_1 and so on.
    int index = 0;
    for (const AnotherPublisherGame& game : gc->MoreGamesItems()) {
        engine::GameObject* row = engine::GameObject::Instantiate(button.get(), parent);
        row->SetName("Game_" + std::to_string(index++));
        if (auto* icon = row->Find("row/iconBack/icon"))
            if (auto* image = icon->GetComponent<engine::Image>())
                image->SetSprite(engine::Resources::Load<engine::Sprite>(game.gamePicture));
        popup_text::SetText(row, "row/nameBack/name", game.gameName);
        if (game.gameDescription.empty())
            popup_text::Show(row->Find("descBack"), false);
        else
            popup_text::SetText(row, "descBack/desc", game.gameDescription);
        // The template is inactive, so its copy has to be switched on; doing it last means the row
        // appears already filled.
        row->SetActive(true);
        auto* link = row->GetComponent<engine::Button>();
        // A row without a real store address is shown but leads nowhere.
        if (link && popup_text::IsRealAddress(game.gameLink)) {
            // Copied into the handler by value, because the tap comes long after the loop's
            // reference to the entry has gone.
            const std::string url = game.gameLink;
            engine::OnClick(link, this, [url](MoreGamesPopup&) {
                popup_text::PlaySound("blup");
                engine::Application::OpenURL(url);
            });
        } else if (link) {
            link->SetInteractable(false);
        }
    }
}

}  // namespace quiz
