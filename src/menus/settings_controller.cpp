#include "menus/settings_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "loading/game_startup.h"
#include "core/sounds_controller.h"
#include "menus/theme_toggle.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_event.h"

namespace quiz {

namespace {

engine::Toggle* SwitchOf(const engine::Ref<engine::GameObject>& o) {
    return o ? o->GetComponent<engine::Toggle>() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}


template <void (SettingsController::*Method)()>
void Bind(const char* name) {
    engine::UIActions::Register<SettingsController>(name, [](SettingsController& c, const std::string&) {
        (c.*Method)();
    });
}

[[maybe_unused]] const bool kActions = [] {
    Bind<&SettingsController::Tog_Theme_Button>("Tog_Theme_Button");
    Bind<&SettingsController::Tog_Music_Anim>("Tog_Music_Anim");
    Bind<&SettingsController::Tog_Sound_anim>("Tog_Sound_anim");
    Bind<&SettingsController::Open_Langs>("Open_Langs");
    Bind<&SettingsController::Close_Langs>("Close_Langs");
    Bind<&SettingsController::Open_Info>("Open_Info");
    Bind<&SettingsController::Close_Info>("Close_Info");
    Bind<&SettingsController::ThemeSwitched>("ThemeSwitched");
    return true;
}();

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
}
ENGINE_COMPONENT(SettingsController);

void SettingsController::Start() {
    instance = this;
    if (language) language->gameObject()->SetActive(GameStartup::LoadingSettings().localizations.size() > 1);
    Show(Info_Screen, false);
    Show(Lang_Screen, false);
    StartRoutine(HandleTogles());
}

engine::Routine SettingsController::HandleTogles() {
    engine::WaitUntil once([] { return true; });
    co_await once;
    // Without notifying: the switches' own change handlers would flip the sound again.
    if (auto* t = SwitchOf(Tog_Music); t && !MusicOn()) t->SetIsOnWithoutNotify(false);
    if (auto* t = SwitchOf(Tog_Sound); t && !SoundsOn()) t->SetIsOnWithoutNotify(false);
    if (auto* t = SwitchOf(Tog_Theme)) t->SetIsOnWithoutNotify(engine::PlayerPrefs::GetInt("theme", 0) == 1);
}

void SettingsController::Tog_Music_Anim() {
    SetMusicOn(!MusicOn());
    OnSoundsChange.Raise();
}

void SettingsController::Tog_Sound_anim() {
    if (!SoundsOn()) PlaySound("blup");
    SetSoundsOn(!SoundsOn());
    OnSoundsChange.Raise();
}

void SettingsController::Tog_Theme_Button() {
    if (auto* t = SwitchOf(Tog_Theme)) t->SetIsOnWithoutNotify(engine::PlayerPrefs::GetInt("theme", 0) == 1);
}

void SettingsController::ThemeSwitched() {
    auto* t = SwitchOf(Tog_Theme);
    if (!t) return;
    if (auto* theme = ThemeToggle::instance()) {
        if (t->isOn() != theme->isDarkTheme) theme->ToggleTheme();
    } else {
        engine::PlayerPrefs::SetInt("theme", t->isOn() ? 1 : 0);
    }
    Tog_Theme_Button();
}

void SettingsController::Open_Langs() {
    Show(Setting_Screen, false);
    Show(Lang_Screen, true);
}

void SettingsController::Close_Langs() {
    engine::PlayerPrefs::SetInt("lang_chosen", 1);
    Show(Setting_Screen, true);
    Show(Lang_Screen, false);
}

void SettingsController::Open_Info() {
    Show(Setting_Screen, false);
    Show(Info_Screen, true);
}

void SettingsController::Close_Info() {
    Show(Setting_Screen, true);
    Show(Info_Screen, false);
}

}  // namespace quiz
