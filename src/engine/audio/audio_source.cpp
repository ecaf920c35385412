/*
 * Connects a component's prefab fields to voices of AudioSystem. Awake copies the described fields
 * into the working mute and volume, and Play, Stop and the setters then act on the one voice id in
 * voice_, where 0 means none. An id may outlive its sound, so isPlaying asks AudioSystem as well.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"

namespace engine {

ENGINE_COMPONENT(AudioSource);

namespace {
// Prefabs name clips by resource path ("sounds/blup").
[[maybe_unused]] const bool clipFieldsRegistered = [] {
    Fields::RegisterResourceType<AudioClip>([](const std::string& path) { return Resources::Load<AudioClip>(path); });
    return true;
}();
}  // namespace

void AudioSource::Describe(Fields& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("loop", &AudioSource::loop);
    f.Field("mute", &AudioSource::muteField);
    f.Field("volume", &AudioSource::volumeField);
    f.Field("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::Awake() {
    mute_ = muteField;
    volume_ = std::clamp(volumeField, 0.f, 1.f);
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("AudioSource on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                     ": Play without a clip");
        return;
    }
    Stop();  // one voice per source, as restarting a sound should
    voice_ = AudioSystem::Play(clip, volume_, loop, mute_);
}

// Clearing the id makes a second call harmless, which matters as both OnDisable and OnDestroy end
// up here.
void AudioSource::Stop() {
    if (voice_) AudioSystem::Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource: PlayOneShot without a clip");
        return;
    }
    // The scale is clamped before the source volume applies: scale 2 at volume 0.5 plays at 0.5,
    // not 1.
    AudioSystem::PlayOneShot(oneShot, std::clamp(volumeScale, 0.f, 1.f) * volume_, mute_);
}

bool AudioSource::isPlaying() const { return voice_ && AudioSystem::IsPlaying(voice_); }

void AudioSource::SetMute(bool mute) {
    // The described field follows the working value, so the two agree after a call.
    mute_ = muteField = mute;
    if (voice_) AudioSystem::SetVoiceVolume(voice_, volume_, mute_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volumeField = std::clamp(volume, 0.f, 1.f);
    if (voice_) AudioSystem::SetVoiceVolume(voice_, volume_, mute_);
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
