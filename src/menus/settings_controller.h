#pragma once
// The settings screen: music, effects and theme switches, and the language and
// information sub-screens.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "core/localization_item_type.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"

namespace quiz {

class SettingsController : public engine::Component {
public:
    engine::Ref<engine::Button> language;
    engine::Ref<engine::Button> gdpr;
    engine::Ref<engine::Button> music;
    engine::Ref<engine::Button> sounds;
    engine::Ref<engine::Button> togsounds;
    engine::Ref<engine::Button> togmusic;
    engine::Event<> OnSoundsChange;
    engine::Ref<engine::GameObject> Tog_Sound;
    engine::Ref<engine::GameObject> Tog_Music;
    engine::Ref<engine::GameObject> Tog_Theme;
    engine::Ref<engine::GameObject> Setting_Screen;
    engine::Ref<engine::GameObject> Lang_Screen;
    engine::Ref<engine::GameObject> Info_Screen;
    // `language` opens the language screen; these open and close the others.
    engine::Ref<engine::Button> info;
    engine::Ref<engine::Button> langBack;
    engine::Ref<engine::Button> infoBack;
    // Opens the accessibility settings over the screen.
    engine::Ref<engine::Button> accessibility;
    static inline engine::Ref<SettingsController> instance;

    LocalizationItemType title() const { return LocalizationItemType::settings; }

    void Awake() override;
    void Start() override;

    void Tog_Theme_Button();
    void Tog_Music_Anim();
    void Tog_Sound_anim();
    void Open_Langs();
    void Close_Langs();
    void Open_Info();
    // Back from About leads to where it was opened: the settings, or home.
    void Close_Info();
    // The home screen's "i": the settings tab with About open.
    void Open_Info_From_Home();
    // The theme switch was flipped: keep the choice (the theme colours read it).
    void ThemeSwitched();
    // Shows the one sound state on the switches.
    void ShowSoundState();

    static void Describe(engine::Fields& f);

private:
    bool infoFromHome_ = false;
    engine::Event<>::Connection soundsChanged_;
    engine::Routine HandleTogles();
};

}  // namespace quiz
