/*
 * Holds one on/off state and pushes it to three places: the stored preference, the audio source's
 * volume and the game-wide sound switch. Awake takes the state from that switch before it starts
 * listening, and ToggleSound flips it, sends it out through SetSound and saves.
 */
#include "pairs/pairs_toggle_sound.h"

#include "core/sounds_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/storage/player_prefs.h"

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
    currentState = SoundsOn() ? volumeOn : volumeOff;
    SetSound();
    changed_ = SoundsController::Changed.Connect([self = engine::Ref<PairsToggleSound>(this)] {
        // When the stored state already agrees with the switch there is nothing to apply, so a
        // change that SetSound made itself goes no further.
        if (!self || (self->currentState == self->volumeOn) == SoundsOn()) return;
        self->currentState = SoundsOn() ? self->volumeOn : self->volumeOff;
        self->SetSound();
    });
}

void PairsToggleSound::OnDestroy() { changed_.Disconnect(); }

void PairsToggleSound::SetSound() {
    engine::PlayerPrefs::SetFloat(playerPref, currentState);
    if (soundObject)
        if (auto* src = soundObject->GetComponent<engine::AudioSource>())
            src->SetVolume(currentState);
    // Writing the switch just on a difference keeps SetSound and the Changed listener from
    // answering each other.
    if (SoundsOn() != (currentState == volumeOn)) SetSoundsOn(currentState == volumeOn);
}

void PairsToggleSound::ToggleSound() {
    currentState = currentState == volumeOn ? volumeOff : volumeOn;
    SetSound();
    engine::PlayerPrefs::Save();
}

}  // namespace quiz
