#pragma once
// What the game-scene windows (win popups, in-game menu, hints window, shop
// panel) read from and do to the rest of the level: the level state's statics,
// the shared button and scene helpers, tutorial prompts and sounds. The level
// classes are built alongside these windows, so every call goes through here:
// one place to follow them when their signatures settle.
#include <memory>
#include <string>

#include "core/localization_item_type.h"
#include "core/records.h"

namespace engine {
class Button;
class GameObject;
class Prefab;
class Transform;
}  // namespace engine

namespace quiz::scene_access {

// Level state.
bool IsPaused();
void SetPaused(bool paused);
std::int32_t CompleteLvlCoins();
// What the last right answer paid into the balance (0 before one).
std::int32_t AnswerReward();
std::string ImageDescription();
Level CurrentLevel();
std::int32_t HintPrice(Hint hint);
// The live hint record of the question on screen.
LevelInfo SavedHints();
void TryToEducate(LocalizationItemType type, engine::GameObject* target);

// Shared helpers of the level screen.
void OnLevelComplete();
void LoadScene(int index);
void DisableButton(engine::Button* button);
void EnableButton(engine::Button* button);
void ToggleSoundsAndMusic(engine::Button* button);
bool SoundsOrMusicOn();
std::shared_ptr<engine::Prefab> CreateFromTemplate(const std::string& name);

// Sounds.
void PlaySound(const std::string& name);
void StopEffects();

}  // namespace quiz::scene_access
