#pragma once
// The game's one sound service: music on one player, short effects on another,
// effects looked up by name in the sound bag. The player's on/off choices live in
// the preferences "Music" and "Sounds" and survive scene loads with the service.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace quiz {

class SoundsController : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;
    engine::Ref<engine::AudioSource> musicPlayer;
    engine::Ref<engine::AudioSource> soundsPlayer;
    bool isMusic = true;
    bool isSounds = true;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> soundsBag;

    // The last service started.
    static inline engine::Ref<SoundsController> instance;


    void Start() override;

    void SetMusic(bool state);
    void SetSound(bool state);
    void PlaySound(const std::string& name);
    void PlaySound(const std::string& name, float volume);
    void AddNewSounds(const std::vector<std::string>& names);
    void StopAllSounds();

    // The bag key of a clip: its name up to the first dot.
    static std::string BagKey(const std::string& clipName);
    // Builds the bag from `sounds`; stops at the first clip that cannot be added.
    void BuildBag();
    bool IsStarted() const { return started_; }

    static void Describe(engine::Fields& f);

private:
    engine::Routine StartRoutineBody();
    void ApplyMute();

    bool started_ = false;
};

// The one way the game plays an effect: through the live sound service, or,
// before it has started (or in a scene without one), straight through the audio
// system, muted when the player turned sounds off (the record still shows it).
void PlaySound(const std::string& name, float volume = 1.f);
// Stops the effects now playing.
void StopEffects();

// The player's switches: stored in the preferences and applied to the live
// service's players at once.
bool MusicOn();
bool SoundsOn();
void SetMusicOn(bool on);
void SetSoundsOn(bool on);

}  // namespace quiz
