/*
 * Opens the world map as a popup page and aims it at one place. The static Open asks the popup
 * framework for the page and, once it has one, calls ShowPlace to title the frame and move the
 * view. A page without a map still gets its title.
 */
#include "menus/map_popup.h"

#include "core/sounds_controller.h"
#include "core/title_case.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "loading/game_startup.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_text.h"
#include "presentation/map_view.h"

namespace quiz {

ENGINE_COMPONENT(MapPopup);

void MapPopup::ShowPlace(const std::string& id) {
    popup_text::SetFrameTitle(ShownName(id));
    engine::GameObject* map = gameObject()->FindChild("Map");
    if (auto* view = map ? map->GetComponent<MapView>() : nullptr) {
        view->SetHighlight(id);
        view->CentreOn(id);
    }
}

void MapPopup::Open(const std::string& id) {
    auto* popups = GameStartup::popup();
    if (!popups || popups->isOpened) return;
    PlaySound("blup");
    if (auto* page = popups->Open<MapPopup>(ThemeColorEnum::Primary)) {
        popups->SetCanBeClosed(true);
        page->ShowPlace(id);
    }
}

}  // namespace quiz
