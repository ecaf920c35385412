/*
 * Plays clips and music through SDL_mixer or, with the Null backend, only simulates them against a
 * clock. One static State holds the voices by id, a table of which voice owns each mixer channel,
 * and the current music. Requests that carry a clip are logged before the backend is used, so the
 * log does not depend on a device. A mixer voice is alive while its channel is still its own and
 * sounding; a Null voice is alive until its length has passed, or until stopped if it loops.
 * Shutdown frees what is tied to the device before closing it.
 */
#include "engine/audio/audio_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Sizes both the mixer's channel set and channelOwner, which is indexed by channel number.
constexpr int kChannels = 24;
constexpr size_t kPlayedLimit = 4096;

struct Voice {
    std::shared_ptr<AudioClip> clip;
    double started = 0.0;
    bool loop = false;
    int channel = -1;  // mixer only
};

struct State {
    AudioBackend backend = AudioBackend::Null;
    std::function<double()> clock;
    std::vector<PlayedSound> played;
    std::map<AudioSystem::VoiceId, Voice> voices;
    AudioSystem::VoiceId nextVoice = 1;
    // Voice id per channel, 0 for none; ids start at 1, so 0 never names a voice.
    std::vector<AudioSystem::VoiceId> channelOwner = std::vector<AudioSystem::VoiceId>(kChannels, 0);
    std::vector<std::weak_ptr<AudioClip>> chunked;  // clips holding mixer chunks

    std::shared_ptr<AudioClip> music;
    Mix_Music* mixMusic = nullptr;
    bool musicLoop = false;
    double musicStarted = 0.0;
    float musicVolume = 1.f;
};

State& S() {
    static State s;
    return s;
}


float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// Rounds to the nearest step of MIX_MAX_VOLUME (128): 0.7 gives 89.6 + 0.5, cut to 90.
int MixVolume(float v, bool muted) { return muted ? 0 : static_cast<int>(Clamp01(v) * MIX_MAX_VOLUME + 0.5f); }

void Record(const std::shared_ptr<AudioClip>& clip, float volume, PlayedSound::Kind kind, bool loop, bool muted) {
    auto& s = S();
    // Drops the oldest 2048 entries in one go, so a full log is not shifted on every sound.
    if (s.played.size() >= kPlayedLimit) s.played.erase(s.played.begin(), s.played.begin() + kPlayedLimit / 2);
    s.played.push_back({clip->name(), volume, AudioSystem::Now(), kind, loop, muted});
}

Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto& s = S();
    // Expired entries lock to null and cannot match, since callers pass a non-null clip.
    auto it = std::find_if(s.chunked.begin(), s.chunked.end(),
                           [&](const std::weak_ptr<AudioClip>& w) { return w.lock() == clip; });
    if (it == s.chunked.end()) {
        std::erase_if(s.chunked, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
        s.chunked.push_back(clip);
    }
    return clip->Chunk();
}

// Starts a clip on a free mixer channel; -1 when none is free or it cannot play.
int MixerStart(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool muted) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        Log::Debug(std::string("Audio: no free channel for ") + clip->name());
        return -1;
    }
    // A channel keeps the volume of its previous sound, so it has to be set on each start.
    Mix_Volume(channel, MixVolume(volume, muted));
    return channel;
}

Voice* FindVoice(AudioSystem::VoiceId id) {
    auto it = S().voices.find(id);
    return it == S().voices.end() ? nullptr : &it->second;
}

bool VoiceAlive(AudioSystem::VoiceId id, const Voice& v) {
    auto& s = S();
    if (s.backend == AudioBackend::Mixer) {
        // A finished voice's channel may since have gone to another sound, so Mix_Playing alone is
        // not enough: the owner must match too.
        return v.channel >= 0 && v.channel < kChannels && s.channelOwner[v.channel] == id && Mix_Playing(v.channel);
    }
    // A 2 s clip started at 10 is alive until the clock reaches 12.
    return v.loop || AudioSystem::Now() - v.started < v.clip->length();
}

void ForgetFinishedVoices() {
    auto& s = S();
    std::erase_if(s.voices, [](const auto& kv) { return !VoiceAlive(kv.first, kv.second); });
}

void FreeMixMusic() {
    auto& s = S();
    if (s.mixMusic) {
        Mix_HaltMusic();
        Mix_FreeMusic(s.mixMusic);
        s.mixMusic = nullptr;
    }
}

}  // namespace

Status AudioSystem::Init(AudioBackend backend) {
    // Lets Init be called again while a device is open. On the failure paths below the backend
    // stays Null, so later sounds are still logged and timed.
    Shutdown();
    auto& s = S();
    if (backend == AudioBackend::Null) return Status::Ok();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::string error = std::string("Audio: cannot start SDL audio: ") + SDL_GetError();
        Log::Warning(error + "; sounds are off");
        return Status::Fail(error);
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string error = std::string("Audio: cannot open the audio device: ") + Mix_GetError();
        Log::Warning(error + "; sounds are off");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Status::Fail(error);
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    s.backend = AudioBackend::Mixer;
    // Applies a music volume that was set while no device was open.
    Mix_VolumeMusic(MixVolume(s.musicVolume, false));
    return Status::Ok();
}

void AudioSystem::Shutdown() {
    auto& s = S();
    s.voices.clear();
    std::fill(s.channelOwner.begin(), s.channelOwner.end(), 0);
    if (s.backend == AudioBackend::Mixer) {
        Mix_HaltChannel(-1);
        FreeMixMusic();
        // Chunks must go while the device is open.
        for (auto& w : s.chunked) {
            if (auto clip = w.lock()) clip->ReleaseChunk();
        }
        s.chunked.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Comes after FreeMixMusic, as the stream reads this clip's bytes. The log, the clock, the
    // music volume and nextVoice survive, so old voice ids are not handed out again after a
    // restart.
    s.music.reset();
    s.backend = AudioBackend::Null;
}

AudioBackend AudioSystem::Backend() { return S().backend; }

void AudioSystem::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume, bool muted) {
    if (!clip) {
        Log::Warning("Audio: PlayOneShot without a clip");
        return;
    }
    volume = Clamp01(volume);
    Record(clip, volume, PlayedSound::Kind::OneShot, false, muted);
    // A muted one-shot has no id through which it could be unmuted later, so it takes no channel.
    // Play does start muted voices, at volume 0.
    if (S().backend == AudioBackend::Mixer && !muted) {
        const int channel = MixerStart(clip, volume, false, false);
        // The channel may still carry the id of a voice that ended; without this reset that id
        // would seem to be playing again.
        if (channel >= 0) S().channelOwner[channel] = 0;  // nobody can stop a one-shot by id
    }
}

AudioSystem::VoiceId AudioSystem::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool muted) {
    if (!clip) return 0;
    auto& s = S();
    ForgetFinishedVoices();
    volume = Clamp01(volume);
    Record(clip, volume, PlayedSound::Kind::Voice, loop, muted);
    Voice v{clip, Now(), loop, -1};
    if (s.backend == AudioBackend::Mixer) {
        v.channel = MixerStart(clip, volume, loop, muted);
        // The request stays in the log although nothing sounds; 0 tells the caller there is no
        // voice.
        if (v.channel < 0) return 0;
    }
    const VoiceId id = s.nextVoice++;
    if (v.channel >= 0) s.channelOwner[v.channel] = id;
    s.voices[id] = std::move(v);
    return id;
}

void AudioSystem::Stop(VoiceId voice) {
    auto* v = FindVoice(voice);
    if (!v) return;
    auto& s = S();
    // Halts only a channel this voice still owns, or a later sound placed on it would be cut off.
    if (s.backend == AudioBackend::Mixer && v->channel >= 0 && s.channelOwner[v->channel] == voice) {
        Mix_HaltChannel(v->channel);
        s.channelOwner[v->channel] = 0;
    }
    s.voices.erase(voice);
}

bool AudioSystem::IsPlaying(VoiceId voice) {
    auto* v = FindVoice(voice);
    return v && VoiceAlive(voice, *v);
}

void AudioSystem::SetVoiceVolume(VoiceId voice, float volume, bool muted) {
    auto* v = FindVoice(voice);
    if (!v) return;
    if (S().backend == AudioBackend::Mixer && v->channel >= 0 && S().channelOwner[v->channel] == voice) {
        Mix_Volume(v->channel, MixVolume(volume, muted));
    }
}

size_t AudioSystem::ActiveVoices() {
    ForgetFinishedVoices();
    return S().voices.size();
}

// Silences one-shots too, as they share the mixer channels; music plays outside them and goes on.
void AudioSystem::StopAll() {
    auto& s = S();
    if (s.backend == AudioBackend::Mixer) Mix_HaltChannel(-1);
    std::fill(s.channelOwner.begin(), s.channelOwner.end(), 0);
    s.voices.clear();
}

void AudioSystem::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) {
    if (!clip) {
        Log::Warning("Audio: PlayMusic without a clip");
        return;
    }
    auto& s = S();
    StopMusic();
    Record(clip, s.musicVolume, PlayedSound::Kind::Music, loop, false);
    s.music = clip;
    s.musicLoop = loop;
    s.musicStarted = Now();
    if (s.backend == AudioBackend::Mixer) {
        // The stream reads the clip's bytes while it plays; s.music keeps them alive.
        SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes().data(), static_cast<int>(clip->bytes().size()));
        s.mixMusic = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        // The count differs from Mix_PlayChannel, where 0 means play once; here 1 does. After a
        // failure s.music stays set, so CurrentMusic returns the clip while IsMusicPlaying is
        // false.
        if (!s.mixMusic || Mix_PlayMusic(s.mixMusic, loop ? -1 : 1) != 0) {
            Log::Warning("Audio: cannot play music " + clip->name() + ": " + Mix_GetError());
            FreeMixMusic();
        }
    }
}

void AudioSystem::StopMusic() {
    // The stream goes first, before the reset can free the bytes it reads.
    FreeMixMusic();
    S().music.reset();
}

void AudioSystem::SetMusicVolume(float volume) {
    auto& s = S();
    s.musicVolume = Clamp01(volume);
    if (s.backend == AudioBackend::Mixer) Mix_VolumeMusic(MixVolume(s.musicVolume, false));
}

float AudioSystem::MusicVolume() { return S().musicVolume; }

bool AudioSystem::IsMusicPlaying() {
    auto& s = S();
    if (!s.music) return false;
    if (s.backend == AudioBackend::Mixer) return s.mixMusic && Mix_PlayingMusic();
    return s.musicLoop || Now() - s.musicStarted < s.music->length();
}

std::shared_ptr<AudioClip> AudioSystem::CurrentMusic() { return S().music; }

const std::vector<PlayedSound>& AudioSystem::Played() { return S().played; }
void AudioSystem::ClearPlayed() { S().played.clear(); }

void AudioSystem::SetClock(std::function<double()> clock) { S().clock = std::move(clock); }

// Supplies the log's timestamps and the Null backend's playback timing, so a clock given to
// SetClock controls when simulated sounds end.
double AudioSystem::Now() {
    auto& s = S();
    return s.clock ? s.clock() : Time::realtimeSinceStartup();
}

}  // namespace engine
