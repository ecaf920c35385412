/*
 * Plays effects by name on one player and music on another, and ties two on/off switches to stored
 * preferences. Start claims the shared instance, then a routine waits for the game data, restores
 * the switches, fills the bag and starts the music; only after that does IsStarted return true.
 * The free functions go through the instance when there is one, and otherwise use the preferences
 * or the audio system directly. PlaySound also requires that instance to have started.
 */
#include "core/sounds_controller.h"

#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"

namespace quiz {

void SoundsController::Describe(engine::Fields& f) {
    f.Field("sounds", &SoundsController::sounds);
    f.Field("musicPlayer", &SoundsController::musicPlayer);
    f.Field("soundsPlayer", &SoundsController::soundsPlayer);
    f.Field("isMusic", &SoundsController::isMusic);
    f.Field("isSounds", &SoundsController::isSounds);
}
ENGINE_COMPONENT(SoundsController);

void SoundsController::Start() {
    // A menu scene loaded again brings another service; the one that already
    // plays the music stays, so the music does not restart with every question.
    if (instance && instance.get() != this && instance->IsStarted()) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    instance = this;
    StartRoutine(StartRoutineBody());
}

engine::Routine SoundsController::StartRoutineBody() {
    engine::WaitUntil ready([] {
        auto* gc = GameController::Instance();
        return gc && gc->IsDataReady();
    });
    co_await ready;
    // A missing preference counts as on. Only the off state needs applying, because isMusic and
    // isSounds begin as true.
    if (engine::PlayerPrefs::GetInt("Music", 1) == 0) SetMusic(false);
    if (engine::PlayerPrefs::GetInt("Sounds", 1) == 0) SetSound(false);
    BuildBag();
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    if (musicPlayer) musicPlayer->Play();
    // Set last, so the free PlaySound does not use the service before its bag is filled.
    started_ = true;
}

// "click.wav" gives "click"; a name without a dot is returned whole.
std::string SoundsController::BagKey(const std::string& clipName) {
    const auto dot = clipName.find('.');
    return dot == std::string::npos ? clipName : clipName.substr(0, dot);
}

void SoundsController::BuildBag() {
    for (const auto& clip : sounds) {
        // emplace does not overwrite, so a null clip or a second clip with the same key ends the
        // loop: "tap.a" and "tap.b" both give "tap".
        if (!clip || !soundsBag.emplace(BagKey(clip->name()), clip).second) {
            engine::Log::Error("There are no sounds available");
            return;
        }
    }
}

void SoundsController::ApplyMute() {
    if (musicPlayer) musicPlayer->SetMute(!isMusic);
    if (soundsPlayer) soundsPlayer->SetMute(!isSounds);
}

void SoundsController::SetMusic(bool state) {
    engine::PlayerPrefs::SetInt("Music", state ? 1 : 0);
    isMusic = state;
    ApplyMute();
}

void SoundsController::SetSound(bool state) {
    engine::PlayerPrefs::SetInt("Sounds", state ? 1 : 0);
    isSounds = state;
    ApplyMute();
}

void SoundsController::PlaySound(const std::string& name) { PlaySound(name, 1.f); }

void SoundsController::PlaySound(const std::string& name, float volume) {
    auto it = soundsBag.find(name);
    if (it == soundsBag.end()) {
        engine::Log::Info("no sound " + name);
        return;
    }
    if (soundsPlayer) soundsPlayer->PlayOneShot(it->second, volume);
}

void PlaySound(const std::string& name, float volume) {
    if (auto* live = SoundsController::instance.get(); live && live->IsStarted()) {
        live->PlaySound(name, volume);
        return;
    }
    // No player holds the mute state on this path, so it is taken from the stored preference.
    if (auto clip = engine::Resources::Load<engine::AudioClip>("sounds/" + name))
        engine::AudioSystem::PlayOneShot(clip, volume, !SoundsOn());
}

void StopEffects() {
    if (auto* live = SoundsController::instance.get()) live->StopAllSounds();
    else engine::AudioSystem::StopAll();
}

// The preferences hold the switches at all times (the service stores every
// change), also before the service has restored them.
bool MusicOn() {
    return engine::PlayerPrefs::GetInt("Music", 1) != 0;
}

bool SoundsOn() {
    return engine::PlayerPrefs::GetInt("Sounds", 1) != 0;
}

void SetMusicOn(bool on) {
    if (auto* live = SoundsController::instance.get()) return live->SetMusic(on);
    engine::PlayerPrefs::SetInt("Music", on ? 1 : 0);
}

void SetSoundsOn(bool on) {
    if (auto* live = SoundsController::instance.get()) return live->SetSound(on);
    engine::PlayerPrefs::SetInt("Sounds", on ? 1 : 0);
}

// Uses each name whole as the key, without the cut made by BagKey, and replaces a clip already
// stored under it. Names that load nothing are skipped.
void SoundsController::AddNewSounds(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        if (auto clip = engine::Resources::Load<engine::AudioClip>("NewTracks/" + name)) soundsBag[name] = clip;
    }
}

// Stops only the effects player, so the music plays on.
void SoundsController::StopAllSounds() {
    if (soundsPlayer) soundsPlayer->Stop();
}

}  // namespace quiz
