#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {

// Plays a clip on its object: one voice for Play/Stop (optionally looping) plus
// fire-and-forget one-shots. A muted source still "plays" (at zero volume), so
// isPlaying and timing behave the same with sound switched off. Deactivating or
// destroying the object stops its voice.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    static void Describe(Fields& f);

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.f);
    bool isPlaying() const;

    bool mute() const { return mute_; }
    void SetMute(bool mute);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Fields the prefabs set directly.
    bool muteField = false;
    float volumeField = 1.f;

private:
    bool mute_ = false;
    float volume_ = 1.f;
    AudioSystem::VoiceId voice_ = 0;
};

}  // namespace engine
