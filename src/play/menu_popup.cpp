/*
 * Connects the pause menu's rows to the game and freezes the current question while the menu is
 * active. Start wires the buttons once through Initialize, while OnEnable and OnDisable run at
 * every showing and hiding and set and clear the session's isPaused flag. Hiding the menu is
 * therefore enough to resume play: the back-to-game row just deactivates the object and OnDisable
 * does the rest.
 */
#include "play/menu_popup.h"

#include "core/ui_utils.h"
#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/log.h"
#include "loading/game_startup.h"
#include "play/level_state_controller.h"
#include "play/utils.h"
#include "core/sounds_controller.h"
#include "popups/generic_popup_controller.h"
#include "core/progress_reset.h"
#include "play/settings_popup.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "play/play_session.h"


namespace quiz {

namespace {
GameController* Controller() { return GameController::Instance(); }
}  // namespace

void MenuPopup::Describe(engine::Fields& f) {
    f.Field("debug", &MenuPopup::debug);
    f.Field("settings", &MenuPopup::settings);
    f.Field("backToGame", &MenuPopup::backToGame);
    f.Field("backToMainMenu", &MenuPopup::backToMainMenu);
    f.Field("exit", &MenuPopup::exit);
}

void MenuPopup::Start() { Initialize(); }

void MenuPopup::Initialize() {
    auto* controller = Controller();

    // The row is hidden without a controller. When it is shown, a DebugButton is added if the row
    // does not carry one yet, so Subscribe has a component to work on.
    if (debug) {
        const bool show = controller && controller->DebugButton();
        debug->gameObject()->SetActive(show);
        if (show) {
            auto* reset = debug->GetComponent<DebugButton>();
            if (!reset) reset = debug->gameObject()->AddComponent<DebugButton>();
            reset->Subscribe(1);
        }
    }

    if (settings) {
        // One reason is enough to show the row: with a single localization it still appears if
        // consent or cloud saves are on. Without a controller it is hidden even when there are
        // several languages.
        const bool show = controller && (controller->GDPRconsent() ||
                                         GameStartup::LoadingSettings().localizations.size() > 1 ||
                                         controller->GooglePlaySaves());
        settings->gameObject()->SetActive(show);
        engine::OnClick(settings.get(), this, [](MenuPopup&) {
            PlaySound("blup");
            auto* popups = GameStartup::popup();
            // One popup at a time: while another is open the click is dropped, though its sound
            // has already played.
            if (!popups || popups->isOpened) return;
            popups->Open<SettingsPopup>(ThemeColorEnum::Normal);
            popups->SetCanBeClosed(true);
        });
    }

    engine::OnClick(backToGame.get(), this, [](MenuPopup& menu) { menu.gameObject()->SetActive(false); });
    // Called Home: home, not the region list the menu would reopen.
    engine::OnClick(backToMainMenu.get(), this, [](MenuPopup&) { UiUtils::LoadHome(); });
    engine::OnClick(exit.get(), this, [](MenuPopup&) { engine::Application::Quit(); });
}

void MenuPopup::OnEnable() {
    // Checked at each showing, not in Initialize, so the setting also takes effect when it changes
    // between two showings.
    if (auto* controller = Controller(); controller && controller->DisableCharacters()) {
        if (auto* man = gameObject()->FindChild("MenuMan"))
            man->SetActive(false);
        else
            engine::Log::Warning("Character not founded");
    }
    PlaySession::Of(*gameObject()).question.isPaused = true;
    PlaySound("menus");
}

void MenuPopup::OnDisable() { PlaySession::Of(*gameObject()).question.isPaused = false; }

void MenuPopup::Update() {
    // The game screen's keys handle the back key for every window on it (GameKeys).
}

}  // namespace quiz

ENGINE_COMPONENT(quiz::MenuPopup);
