/*
 * Keeps one on/off state in step across four places: the stored preference, the button's opacity,
 * the volume of the sound object and the game's effects switch. Awake takes the state from the
 * switch, ToggleSound flips it, and both pass it on through SetSound.
 */
#include "pairs/pairs_toggle_sound.h"

#include "core/sounds_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"

namespace quiz {

void PairsToggleSound::Describe(engine::Fields& f) {
    f.Field("soundObjectTag", &PairsToggleSound::soundObjectTag);
    f.Field("soundObject", &PairsToggleSound::soundObject);
    f.Field("playerPref", &PairsToggleSound::playerPref);
    f.Field("currentState", &PairsToggleSound::currentState);
    f.Field("volumeOn", &PairsToggleSound::volumeOn);
    f.Field("volumeOff", &PairsToggleSound::volumeOff);
}
ENGINE_COMPONENT(PairsToggleSound);

void PairsToggleSound::Awake() {
    if (!soundObject && !soundObjectTag.empty())
        soundObject = engine::GameObject::FindWithTag(soundObjectTag);
    // The game's switch decides, so a currentState set in the scene is overwritten here.
    currentState = SoundsOn() ? volumeOn : volumeOff;
    SetSound();
}

void PairsToggleSound::SetSound() {
    engine::PlayerPrefs::SetFloat(playerPref, currentState);
    if (auto* img = GetComponent<engine::Image>()) {
        engine::Color c = img->color();
        c.a = currentState == volumeOn ? 1.f : 0.5f;
        img->SetColor(c);
    }
    if (soundObject)
        if (auto* src = soundObject->GetComponent<engine::AudioSource>())
            src->SetVolume(currentState);
    // The switch is written only when it disagrees, so the call from Awake, which has just read
    // it, normally changes nothing.
    if (SoundsOn() != (currentState == volumeOn)) SetSoundsOn(currentState == volumeOn);
}

void PairsToggleSound::ToggleSound() {
    // Whatever is not exactly volumeOn counts as off, so a state of 0.3 with volumeOn at 1 toggles
    // to 1.
    currentState = currentState == volumeOn ? volumeOff : volumeOn;
    SetSound();
    engine::PlayerPrefs::Save();
}

}  // namespace quiz
