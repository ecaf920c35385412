#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/result.h"

namespace engine {

enum class AudioBackend {
    Null,   // plays nothing, only records (tests, headless runs)
    Mixer,  // SDL_mixer: effects on channels plus one music stream
};

// One thing the game asked to be played; kept by both backends.
struct PlayedSound {
    enum class Kind { OneShot, Voice, Music };
    std::string clip;  // the clip's name
    float volume = 1.f;
    double time = 0.0;  // the audio clock when it was asked for
    Kind kind = Kind::OneShot;
    bool loop = false;
    bool muted = false;
};

// The game's audio. Until Init is called it behaves as the null backend, so code
// that plays sounds works in every test without set-up. Main thread only.
class AudioSystem {
public:
    using VoiceId = std::uint64_t;  // 0 = none

    // Opening the mixer may fail (no device): the system then stays on the null
    // backend, so the game runs on silently, and the failure is returned.
    static Status Init(AudioBackend backend);
    static void Shutdown();
    static AudioBackend Backend();

    // Fire and forget; volume in [0, 1] (clamped). A muted one-shot is only recorded.
    static void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume = 1.f, bool muted = false);

    // A voice that can be stopped and queried (what an audio source plays).
    static VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool muted = false);
    static void Stop(VoiceId voice);
    static bool IsPlaying(VoiceId voice);
    static void SetVoiceVolume(VoiceId voice, float volume, bool muted = false);
    static void StopAll();  // every effect and voice; music goes on
    static size_t ActiveVoices();  // voices still playing

    static void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop = true);
    static void StopMusic();
    static void SetMusicVolume(float volume);
    static float MusicVolume();
    static bool IsMusicPlaying();
    static std::shared_ptr<AudioClip> CurrentMusic();

    static const std::vector<PlayedSound>& Played();
    static void ClearPlayed();

    // Seconds for PlayedSound::time and for the null backend's notion of a clip
    // still playing. Defaults to Time::realtimeSinceStartup, which follows the
    // harness's manual steps in tests.
    static void SetClock(std::function<double()> clock);
    static double Now();
};

}  // namespace engine
