/*
 * Turns an Escape press into one step back on the menu screens. Update decides whether the press
 * belongs to the menu and consumes it, then Back tests the screens from the innermost outwards and
 * acts on the first one shown. The order of those tests decides what a press does, so a new
 * sub-screen has to be tested before the screen it lies on.
 */
#include "menus/menu_back_key.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "loading/game_startup.h"
#include "menus/category_selection.h"
#include "menus/confirm_popup.h"
#include "menus/learn_controller.h"
#include "menus/settings_controller.h"
#include "menus/start_contr.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_settings.h"

namespace quiz {

ENGINE_COMPONENT(MenuBackKey);

namespace {

bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

void MenuBackKey::Update() {
    if (!engine::Input::KeyDownUnused("escape")) return;
    // An open popup closes first; the popup framework handles that press.
    if (auto* popups = GameStartup::popup(); popups && popups->IsShowing()) return;
    // Consumed before acting, so that code asking for an unused press later in the frame does not
    // react to it too.
    engine::Input::ConsumeKeyDown("escape");
    Back();
}

void MenuBackKey::Back() {
    StartContr* start = StartContr::instance.get();
    if (!start) return;
    SettingsController* settings = SettingsController::instance.get();
    if (Shown(start->Lang_Screen)) {
        if (settings) settings->Close_Langs();
        return;
    }
    if (Shown(start->Info_Screen)) {
        if (settings) settings->Close_Info();
        return;
    }
    if (Shown(start->categories) || Shown(start->CategoryScreen)) {
        // The list's own back button knows its level.
        if (auto* list = engine::GameObject::FindObjectOfType<CategorySelection>(); list && list->back &&
                                                                                    list->back->gameObject()->activeInHierarchy()) {
            // Pressing the real button runs the same handlers as a tap, so key and button cannot
            // drift apart.
            list->back->Press();
        } else {
            start->Change_Screen(1);
        }
        return;
    }
    // The back key clears a search before it leaves the learn screen.
    if (Shown(start->LearnScreen))
        if (auto* learn = start->LearnScreen->GetComponent<LearnController>(); learn && !learn->Query().empty()) {
            // With a query typed, the first press empties it and the second falls through to the
            // screen change below.
            learn->SetQuery("");
            return;
        }
    if (Shown(start->SettingsScreen) || Shown(start->LearnScreen) || Shown(start->StatsScreen)) {
        start->Change_Screen(1);
        return;
    }
    ConfirmPopup::Ask(ConfirmPopup::QuitQuestion());
}

}  // namespace quiz
