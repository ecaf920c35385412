/*
 * Brings up the home screen in stages. Awake starts the Init routine and subscribes to sound
 * changes and to the category list reaching its root. Init waits three times: for the settings,
 * for the game data and sound service, and for the loading screen to close. Buttons whose
 * visibility comes from the settings are handled first, the other taps are connected next, and
 * popups or a category from the command line come last. After each wait the game controller is
 * fetched again, and the routine ends if it is gone.
 */
#include "menus/main_menu_manager.h"

#include "engine/assets/resources.h"
#include "engine/gfx/sprite.h"

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "menus/language_controller.h"
#include "engine/core/log.h"
#include "core/progress_reset.h"
#include "loading/game_startup.h"
#include "menus/category_selection.h"
#include "core/sounds_controller.h"
#include "core/ui_utils.h"
#include "menus/confirm_popup.h"
#include "menus/gdpr_confirm_popup.h"
#include "menus/languages_popup.h"
#include "menus/more_games_popup.h"
#include "menus/settings_controller.h"
#include "popups/generic_popup_controller.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"


namespace quiz {

namespace {

// Set once a --category option has been honoured, so coming back to the menu
// does not throw the player into the same category again.
bool commandLineCategoryUsed = false;

// An unset reference is skipped, so callers can pass scene objects without testing them first.
void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

void ShowButton(const engine::Ref<engine::Button>& b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}

}  // namespace

void MainMenuManager::Describe(engine::Fields& f) {
    f.Field("mainTransform", &MainMenuManager::mainTransform);
    f.Field("categories", &MainMenuManager::categories);
    f.Field("buttons", &MainMenuManager::buttons);
    f.Field("languagePopup", &MainMenuManager::languagePopup);
    f.Field("play", &MainMenuManager::play);
    f.Field("about", &MainMenuManager::about);
    f.Field("exit", &MainMenuManager::exit);
    f.Field("back", &MainMenuManager::back);
    f.Field("sounds", &MainMenuManager::sounds);
    f.Field("debug", &MainMenuManager::debug);
    f.Field("moregames", &MainMenuManager::moregames);
}
ENGINE_COMPONENT(MainMenuManager);

void MainMenuManager::Awake() {
    StartRoutine(Init());
    engine::Ref<MainMenuManager> self(this);
    soundsChanged_ = SoundsController::Changed.Connect([self] {
        if (self) self->ShowSoundState();
    });
    // The event is static and not tied to this component, so the id is kept for OnDestroy to
    // remove the listener by.
    rootListener_ = CategorySelection::OnRootLevelReached.Add([self](bool) {
        if (!self) return;
        Show(self->categories, false);
        Show(self->buttons, true);
        // Backing out is going home: the next start must not reopen the list.
        engine::PlayerPrefs::DeleteKey("lastCat");
    });
}

// The button counts as on while music or effects are on, matching the tap handler in Init. Only
// with both off does it get the sound-off icon and half opacity.
void MainMenuManager::ShowSoundState() {
    if (!sounds) return;
    const bool on = MusicOn() || SoundsOn();
    if (auto* icon = sounds->gameObject()->FindChild("Icon"))
        if (auto* image = icon->GetComponent<engine::Image>())
            image->SetSprite(engine::Resources::Load<engine::Sprite>(on ? "_ui/sound-on" : "_ui/sound-off"));
    if (auto* picture = sounds->GetComponent<engine::Image>()) {
        auto c = picture->color();
        // Only the alpha changes; the tint set on the picture is kept.
        c.a = on ? 1.f : 0.5f;
        picture->SetColor(c);
    }
}

void MainMenuManager::OnDestroy() { CategorySelection::OnRootLevelReached.Remove(rootListener_); }

// The order of the waits matters: each stage reads things that the condition before it has
// established, so a step moved up could run before its data is there.
engine::Routine MainMenuManager::Init() {
    engine::WaitUntil settingsReady([] {
        auto* gc = GameController::Instance();
        return gc && gc->IsSettingsReady();
    });
    co_await settingsReady;
    // The condition saw an instance, but it is looked up again here and tested before use, as
    // after the later waits.
    auto* gc = GameController::Instance();
    if (!gc) co_return;

    // With nothing to list there is no more-games button.
    ShowButton(moregames, gc->IsMoreGamesEnabled() && !gc->MoreGamesItems().empty());
    if (gc->DebugButton()) {
        ShowButton(debug, true);
        if (debug)
            if (auto* d = debug->GetComponent<DebugButton>()) d->Subscribe(0);
    }
    if (about) {
        if (gc->AboutButton()) {
            // The same About screen as Settings › About; back from it leads home.
            engine::OnClick(about.get(), this, [](MainMenuManager&) {
                PlaySound("blup");
                // While a popup is showing, the tap makes its sound and does nothing else.
                if (auto* popups = GameStartup::popup(); popups && popups->IsShowing()) return;
                if (auto* settings = SettingsController::instance.get()) settings->Open_Info_From_Home();
            });
        } else {
            ShowButton(about, false);
        }
    }

    engine::WaitUntil contentReady([] {
        auto* c = GameController::Instance();
        return SoundsController::instance && c && c->IsDataReady();
    });
    co_await contentReady;
    gc = GameController::Instance();
    if (!gc) co_return;

    LanguageController::SyncTranslationLanguage();
    // Read once here and used after the last wait, so both popup branches and the command line
    // category act on the same answer. A missing preference reads as 0, meaning no language has
    // been chosen yet.
    const bool chooseLanguage = engine::PlayerPrefs::GetInt("lang_chosen", 0) == 0;
    ShowSoundState();

    engine::OnClick(play.get(), this, [](MainMenuManager& menu) {
        PlaySound("blup");
        Show(menu.categories, true);
    });
    // The red cross asks the same question as the back key on home.
    engine::OnClick(exit.get(), this, [](MainMenuManager&) {
        PlaySound("blup");
        ConfirmPopup::Ask(ConfirmPopup::QuitQuestion());
    });
    engine::OnClick(sounds.get(), this, [](MainMenuManager&) {
        // The speaker is on while either is on; a tap switches both together.
        const bool on = !(MusicOn() || SoundsOn());
        SetMusicOn(on);
        SetSoundsOn(on);
    });
    engine::OnClick(moregames.get(), this, [](MainMenuManager&) {
        PlaySound("blup");
        if (auto* popups = GameStartup::popup(); popups && !popups->isOpened) {
            popups->Open<MoreGamesPopup>(ThemeColorEnum::Light);
            popups->SetCanBeClosed(true);
        }
    });

    engine::WaitUntil loadingClosed([] {
        auto* c = GameController::Instance();
        return c && c->LoadingScreenClosed();
    });
    co_await loadingClosed;
    gc = GameController::Instance();
    if (!gc) co_return;

    auto* popups = GameStartup::popup();
    PopupSettings languageSettings;
    languageSettings.color = ThemeColorEnum::Normal;
    languageSettings.title = gc->GetLocalizedValue(LocalizationItemType::language);
    // Consent is asked for only if the settings require it, it has not been confirmed before, and
    // it is due at start.
    const bool consent = gc->GDPRconsent() && engine::PlayerPrefs::GetInt("confirmed", 0) == 0 && gc->ConsentOnStart();
    if (consent && popups) {
        popups->Open<GdprConfirmPopup>(ThemeColorEnum::Positive);
        // Consent goes first and the language choice waits in the queue behind it. With
        // "confirmed" and "lang_chosen" both 0 and consent due, the player gets the two in that
        // order; with "confirmed" at 1, the language popup opens directly below.
        if (chooseLanguage) popups->EnqueuePopup<LanguagesPopup>(ThemeColorEnum::Normal);
    }
    if (!consent && chooseLanguage && popups) popups->Open<LanguagesPopup>(languageSettings);
    // On a first run the language choice takes precedence and the command line category is not
    // opened.
    if (!chooseLanguage) OpenCommandLineCategory();
}

void MainMenuManager::OpenCommandLineCategory() {
    if (commandLineCategoryUsed) return;
    const std::string key = engine::Application::options().Get("category");
    if (key.empty()) return;
    // Set before the search, so an unknown key is warned about once and not on each return to the
    // menu. An empty option returns earlier and leaves the flag alone.
    commandLineCategoryUsed = true;
    auto* gc = GameController::Instance();
    if (!gc) return;
    for (const auto& category : gc->Categories()) {
        if (category.folderName == key) {
            CategorySelection::OpenCategory(category);
            return;
        }
    }
    engine::Log::Warning("--category " + key + ": there is no such category");
}

}  // namespace quiz
