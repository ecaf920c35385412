/*
 * Passes the windows' requests on to the level, helper and sound classes when their headers exist
 * at compile time, and otherwise answers with engine calls, local state or fixed values. The three
 * switches are independent, so a build may have the level state and still use the fallback for
 * sounds. A caller sees the same signatures either way. The sound fallbacks share the "Music" and
 * "Sounds" preferences, where a key that was never written counts as on.
 */
#include "popups/game_scene_access.h"

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

// The level classes land in their own folders; until one is there the windows
// fall back to what the engine alone can do, so they build and run on their own.
#if __has_include("play/level_state_controller.h")
#include "play/level_state_controller.h"
#define QUIZ_HAS_LEVEL_STATE 1
#endif
#if __has_include("play/utils.h")
#include "play/utils.h"
#define QUIZ_HAS_UTILS 1
#endif
#if __has_include("menus/sounds_controller.h")
#include "menus/sounds_controller.h"
#define QUIZ_HAS_SOUNDS_CONTROLLER 1
#endif

namespace quiz::scene_access {

namespace {
#ifndef QUIZ_HAS_LEVEL_STATE
// Starts as paused, so a window that needs a running level must call SetPaused(false) first in a
// build without the level state.
bool localPaused = true;
#endif

bool PrefOn(const char* key) { return engine::PlayerPrefs::GetInt(key, 1) != 0; }

#ifndef QUIZ_HAS_UTILS
// Same dimming rule as the level screen's buttons: half alpha while disabled.
void SetButtonState(engine::Button* button, bool enabled) {
    if (!button) return;
    button->SetInteractable(enabled);
    if (auto* image = button->GetComponent<engine::Image>()) {
        engine::Color c = image->color();
        // The thresholds keep repeated calls from drifting. Alpha 1.0 becomes 0.5 when disabled,
        // and a second disable leaves it there because 0.5 is not above 0.9. Enabling brings 0.5
        // back to 1.0, and a second enable changes nothing. An alpha of 0.7 is left alone in both
        // directions.
        if (!enabled && c.a > 0.9f) c.a -= 0.5f;
        if (enabled && c.a <= 0.5f) c.a += 0.5f;
        image->SetColor(c);
    }
}
#endif
}  // namespace

// Reads the same flag that SetPaused writes, whichever of the two variants is built.
bool IsPaused() {
#ifdef QUIZ_HAS_LEVEL_STATE
    return LevelStateController::isPaused;
#else
    return localPaused;
#endif
}

void SetPaused(bool paused) {
#ifdef QUIZ_HAS_LEVEL_STATE
    LevelStateController::isPaused = paused;
#else
    localPaused = paused;
#endif
}

std::int32_t CompleteLvlCoins() {
#ifdef QUIZ_HAS_LEVEL_STATE
    return LevelStateController::completeLvlCoins;
#else
    return 10;
#endif
}

std::int32_t AnswerReward() {
#ifdef QUIZ_HAS_LEVEL_STATE
    return LevelStateController::lastAnswerReward;
#else
    return 0;
#endif
}

std::string ImageDescription() {
#ifdef QUIZ_HAS_LEVEL_STATE
    return LevelStateController::imageDescription;
#else
    return {};
#endif
}

Level CurrentLevel() {
#ifdef QUIZ_HAS_LEVEL_STATE
    return LevelStateController::currentLevel;
#else
    return {};
#endif
}

std::int32_t HintPrice(Hint hint) {
#ifdef QUIZ_HAS_LEVEL_STATE
    return LevelStateController::GetHintPrice(hint);
#else
    (void)hint;
    return 0;
#endif
}

// Returned by value: assigning to the result's fields does not change the level's own record.
LevelInfo SavedHints() {
#ifdef QUIZ_HAS_LEVEL_STATE
    return LevelStateController::infoTosave;
#else
    return {};
#endif
}

void TryToEducate(LocalizationItemType type, engine::GameObject* target) {
#ifdef QUIZ_HAS_LEVEL_STATE
    // A null target is dropped here, so callers may pass an object that their layout lacks.
    if (target) LevelStateController::TryToEducate(type, target);
#else
    (void)type;
    (void)target;
#endif
}

void OnLevelComplete() {
#ifdef QUIZ_HAS_UTILS
    Utils::OnLevelComplete();
#else
    engine::SceneManager::LoadScene(1);
#endif
}

void LoadScene(int index) {
#ifdef QUIZ_HAS_UTILS
    Utils::LoadScene(index);
#else
    engine::SceneManager::LoadScene(index);
#endif
}

void DisableButton(engine::Button* button) {
#ifdef QUIZ_HAS_UTILS
    // The null test matches the one in SetButtonState, so a missing button is ignored in both
    // builds.
    if (button) Utils::DisableButton(button);
#else
    SetButtonState(button, false);
#endif
}

void EnableButton(engine::Button* button) {
#ifdef QUIZ_HAS_UTILS
    if (button) Utils::EnableButton(button);
#else
    SetButtonState(button, true);
#endif
}

bool SoundsOrMusicOn() {
#ifdef QUIZ_HAS_SOUNDS_CONTROLLER
    // A live controller decides by itself and the preferences are not read; they count only while
    // no instance exists. Either music or sounds being on is enough for true.
    if (auto* sounds = SoundsController::instance.get()) return sounds->isMusic || sounds->isSounds;
#endif
    return PrefOn("Music") || PrefOn("Sounds");
}

void ToggleSoundsAndMusic(engine::Button* button) {
#ifdef QUIZ_HAS_UTILS
    Utils::ToggleSoundsAndMusic(button);
#else
    (void)button;
    // Both settings end up equal. With music on and sounds off the state counts as on, so the
    // first toggle writes 0 to both and the next writes 1 to both.
    const int next = SoundsOrMusicOn() ? 0 : 1;
    engine::PlayerPrefs::SetInt("Music", next);
    engine::PlayerPrefs::SetInt("Sounds", next);
#endif
}

std::shared_ptr<engine::Prefab> CreateFromTemplate(const std::string& name) {
    return engine::Prefab::Load("templates/" + name);
}

void PlaySound(const std::string& name) {
#ifdef QUIZ_HAS_SOUNDS_CONTROLLER
    if (auto* sounds = SoundsController::instance.get()) {
        sounds->PlaySound(name);
        // Returning here keeps the fallback below from playing the same sound a second time.
        return;
    }
#endif
    // A name without a clip plays nothing. The last argument is true when the "Sounds" preference
    // is off, so the fallback respects that setting too.
    if (auto clip = engine::Resources::Load<engine::AudioClip>("sounds/" + name))
        engine::AudioSystem::PlayOneShot(clip, 1.f, !PrefOn("Sounds"));
}

void StopEffects() { engine::AudioSystem::StopAll(); }

}  // namespace quiz::scene_access
