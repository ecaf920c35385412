/*
 * Runs the settings page: on opening it shows the controls the settings allow, remembers the
 * switches' own colours and connects the clicks. Both switches follow one path: flip the stored
 * state, repaint through RefreshSwitches, then raise OnSoundsChange. The painting reads MusicOn
 * and SoundsOn each time, so the page keeps no on/off copy of its own.
 */
#include "play/settings_popup.h"

#include "core/game_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"
#include "loading/game_startup.h"
#include "core/sounds_controller.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_text.h"
#include "popups/privacy_popup.h"

namespace quiz {

void SettingsPopup::Describe(engine::Fields& f) {
    f.Field("language", &SettingsPopup::language);
    f.Field("gdpr", &SettingsPopup::gdpr);
    f.Field("googleplay", &SettingsPopup::googleplay);
    f.Field("music", &SettingsPopup::music);
    f.Field("sounds", &SettingsPopup::sounds);
}
ENGINE_COMPONENT(SettingsPopup);

namespace {

// A switch shows its state in colour and in words: its own colour when on,
// grey when off (dimming it instead would leave its white words unreadable).
constexpr engine::Color kOffColor{0x5B / 255.f, 0x66 / 255.f, 0x78 / 255.f, 1};

void ShowState(const engine::Ref<engine::Button>& button, engine::Color onColor, bool on) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->SetColor(on ? onColor : kOffColor);
    // The words are set even when the button has no image to colour.
    popup_text::SetText(button->gameObject(), "State", popup_text::Term(on ? "ui_pop_on" : "ui_pop_off"));
}

// White stands in when the button or its image is missing.
engine::Color ColorOf(const engine::Ref<engine::Button>& button) {
    auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
    return image ? image->color() : engine::Color::White();
}

}  // namespace

void SettingsPopup::RefreshSwitches() {
    ShowState(music, musicOnColor_, MusicOn());
    ShowState(sounds, soundsOnColor_, SoundsOn());
}

void SettingsPopup::OnOpen() {
    popup_text::SetFrameTitle(popup_text::Term("ui_pop_settings_title"));
    GameController* gc = GameController::Instance();
    const bool settingsReady = gc && gc->IsSettingsReady();
    // With a single localization there is nothing to choose, so the language button is hidden.
    popup_text::Show(language.get(), GameStartup::LoadingSettings().localizations.size() > 1);
    // settingsReady already includes the null test on gc, so the short circuit protects this call
    // and the one for cloud saves.
    popup_text::Show(gdpr.get(), settingsReady && gc->GDPRconsent());
    // Nothing on this platform provides cloud saves: the control exists only
    // where the settings turn them on.
    popup_text::Show(googleplay.get(), settingsReady && gc->GooglePlaySaves());
    // Both colours must be read before RefreshSwitches, which paints a switch that is off grey;
    // read afterwards, that grey would be taken for its "on" colour.
    musicOnColor_ = ColorOf(music);
    soundsOnColor_ = ColorOf(sounds);
    RefreshSwitches();

    engine::OnClick(language.get(), this, [](SettingsPopup&) {
        popup_text::PlaySound("menus");
        if (auto* popups = GameStartup::popup()) popups->OpenNextPage("LanguagesPopup");
    });
    engine::OnClick(gdpr.get(), this, [](SettingsPopup&) {
        popup_text::PlaySound("menus");
        if (auto* popups = GameStartup::popup()) popups->OpenNextPage<PrivacyPopup>();
    });
    engine::OnClick(music.get(), this, [](SettingsPopup& page) {
        SetMusicOn(!MusicOn());
        page.RefreshSwitches();
        // Raised last, so listeners that query the state get the new value and the page already
        // matches it.
        page.OnSoundsChange.Raise();
    });
    engine::OnClick(sounds.get(), this, [](SettingsPopup& page) {
        if (!SoundsOn()) popup_text::PlaySound("blup");
        SetSoundsOn(!SoundsOn());
        page.RefreshSwitches();
        page.OnSoundsChange.Raise();
    });
}

}  // namespace quiz
