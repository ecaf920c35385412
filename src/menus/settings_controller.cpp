/*
 * Runs the settings screen: it keeps the music, effects and theme switches in step with the stored
 * state and swaps the settings, language and information panels. Awake connects the clicks and
 * switch changes; Start hides the two sub-screens and subscribes to sound changes. A flipped
 * switch writes its state outwards, while the way back, from state to switch, uses
 * SetIsOnWithoutNotify so the handlers do not run again. The information panel also remembers
 * whether it was opened from home, because closing it then leads back there.
 */
#include "menus/settings_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "loading/game_startup.h"
#include "core/sounds_controller.h"
#include "menus/accessibility_popup.h"
#include "menus/start_contr.h"
#include "menus/theme_toggle.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_settings.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/toggle.h"

namespace quiz {

namespace {

// Null both for an unset reference and for an object without a Toggle, so callers test the result
// before using it.
engine::Toggle* SwitchOf(const engine::Ref<engine::GameObject>& o) {
    return o ? o->GetComponent<engine::Toggle>() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}


void OpenAccessibility() {
    auto* popups = GameStartup::popup();
    if (!popups) return;
    PopupSettings settings;
    settings.title = AccessibilityPopup::Title();
    popups->Open<AccessibilityPopup>(settings);
}

}  // namespace

void SettingsController::Describe(engine::Fields& f) {
    f.Field("language", &SettingsController::language);
    f.Field("gdpr", &SettingsController::gdpr);
    f.Field("music", &SettingsController::music);
    f.Field("sounds", &SettingsController::sounds);
    f.Field("togsounds", &SettingsController::togsounds);
    f.Field("togmusic", &SettingsController::togmusic);
    f.Field("Tog_Sound", &SettingsController::Tog_Sound);
    f.Field("Tog_Music", &SettingsController::Tog_Music);
    f.Field("Tog_Theme", &SettingsController::Tog_Theme);
    f.Field("Setting_Screen", &SettingsController::Setting_Screen);
    f.Field("Lang_Screen", &SettingsController::Lang_Screen);
    f.Field("Info_Screen", &SettingsController::Info_Screen);
    f.Field("info", &SettingsController::info);
    f.Field("langBack", &SettingsController::langBack);
    f.Field("infoBack", &SettingsController::infoBack);
    f.Field("accessibility", &SettingsController::accessibility);
}
ENGINE_COMPONENT(SettingsController);

void SettingsController::Awake() {
    engine::OnClick(language.get(), this, [](SettingsController& c) { c.Open_Langs(); });
    engine::OnClick(info.get(), this, [](SettingsController& c) { c.Open_Info(); });
    engine::OnClick(langBack.get(), this, [](SettingsController& c) { c.Close_Langs(); });
    engine::OnClick(infoBack.get(), this, [](SettingsController& c) { c.Close_Info(); });
    engine::OnClick(accessibility.get(), this, [](SettingsController&) { OpenAccessibility(); });
    // The new value the toggle passes is dropped: the handlers take no argument and read the
    // switch themselves, which lets them also be called without a toggle event.
    auto onSwitch = [this](const engine::Ref<engine::GameObject>& object, void (SettingsController::*method)()) {
        engine::OnToggle(SwitchOf(object), this, [method](SettingsController& c, bool) { (c.*method)(); });
    };
    onSwitch(Tog_Music, &SettingsController::Tog_Music_Anim);
    onSwitch(Tog_Sound, &SettingsController::Tog_Sound_anim);
    onSwitch(Tog_Theme, &SettingsController::ThemeSwitched);
}

void SettingsController::Start() {
    instance = this;
    // A choice of language makes sense only with at least two localizations, so with one or none
    // the button is hidden.
    if (language) language->gameObject()->SetActive(GameStartup::LoadingSettings().localizations.size() > 1);
    Show(Info_Screen, false);
    Show(Lang_Screen, false);
    // The handler holds a reference and tests it on each change instead of relying on a bare this
    // pointer.
    engine::Ref<SettingsController> self(this);
    soundsChanged_ = SoundsController::Changed.Connect([self] {
        if (self) self->ShowSoundState();
    });
    StartRoutine(HandleTogles());
}

void SettingsController::ShowSoundState() {
    // Without notifying: the switches' own change handlers would flip the sound again.
    if (auto* t = SwitchOf(Tog_Music)) t->SetIsOnWithoutNotify(MusicOn());
    if (auto* t = SwitchOf(Tog_Sound)) t->SetIsOnWithoutNotify(SoundsOn());
}

engine::Routine SettingsController::HandleTogles() {
    // The condition is true from the start, so the routine waits for no event, only for the engine
    // to carry it past this point.
    engine::WaitUntil once([] { return true; });
    co_await once;
    ShowSoundState();
    if (auto* t = SwitchOf(Tog_Theme)) t->SetIsOnWithoutNotify(engine::PlayerPrefs::GetInt("theme", 0) == 1);
}

// A switch sets the state it now shows, so it can never drift from the others.
void SettingsController::Tog_Music_Anim() {
    auto* t = SwitchOf(Tog_Music);
    // The switch has already moved when this runs, so its value is the wanted one. Without a
    // switch there is nothing to read, and the current state is flipped instead.
    SetMusicOn(t ? t->isOn() : !MusicOn());
    OnSoundsChange.Raise();
}

void SettingsController::Tog_Sound_anim() {
    if (!SoundsOn()) PlaySound("blup");
    auto* t = SwitchOf(Tog_Sound);
    SetSoundsOn(t ? t->isOn() : !SoundsOn());
    OnSoundsChange.Raise();
}

// Changes no theme: it puts the switch back to the stored value, where 1 is dark and a missing
// entry counts as 0.
void SettingsController::Tog_Theme_Button() {
    if (auto* t = SwitchOf(Tog_Theme)) t->SetIsOnWithoutNotify(engine::PlayerPrefs::GetInt("theme", 0) == 1);
}

void SettingsController::ThemeSwitched() {
    auto* t = SwitchOf(Tog_Theme);
    if (!t) return;
    if (auto* theme = ThemeToggle::instance()) {
        // ToggleTheme can only flip, so it is called just when switch and theme differ; a switch
        // already matching the theme must not turn it over.
        if (t->isOn() != theme->isDarkTheme) theme->ToggleTheme();
    } else {
        // With no ThemeToggle around, the choice is still stored, for whatever reads the
        // preference later.
        engine::PlayerPrefs::SetInt("theme", t->isOn() ? 1 : 0);
    }
    Tog_Theme_Button();
}

void SettingsController::Open_Langs() {
    Show(Setting_Screen, false);
    Show(Lang_Screen, true);
}

void SettingsController::Close_Langs() {
    // Set on every way back through this method, even when the player kept the language as it was.
    engine::PlayerPrefs::SetInt("lang_chosen", 1);
    Show(Setting_Screen, true);
    Show(Lang_Screen, false);
}

void SettingsController::Open_Info() {
    // Cleared here because this is also the path from the settings' own button, whose way back is
    // the settings panel.
    infoFromHome_ = false;
    Show(Setting_Screen, false);
    Show(Info_Screen, true);
}

void SettingsController::Close_Info() {
    Show(Info_Screen, false);
    if (infoFromHome_) {
        infoFromHome_ = false;
        if (auto* start = StartContr::instance.get()) start->Change_Screen(1);
        return;
    }
    Show(Setting_Screen, true);
}

// The order matters. Change_Screen hides the information screen it knows of, so it must come
// before Open_Info, and Open_Info clears infoFromHome_, so the flag is set last. Set any earlier,
// it would be lost and Close_Info would lead to the settings.
void SettingsController::Open_Info_From_Home() {
    if (auto* start = StartContr::instance.get()) start->Change_Screen(2);
    Open_Info();
    infoFromHome_ = true;
}

}  // namespace quiz
