#pragma once
// The few places where the level state, the letter board and the hint actions
// reach the other components of the game screen (level screen, answer
// controller, hints window, tutorial prompts, sound service). Each link is a
// no-op while the component it talks to is not part of the build, so this
// folder builds and tests on its own.
//
// Expected on the game screen (names as the other components declare them):
//   LevelFrontendController::instance (Ref), curle, ClearAll(), ChangeImage(id),
//     IsImageReady(), lettersFields (the one-row field parent),
//     static levelCompleted, static OnHintUsed (Hint, data), static OnLevelComplete
//   ChoseAnAnswerManager::mistakeHappend (Hint, data)
//   HintPopup::OnHintPopupClicked (the window), HintPopup::buttons
//   Education::Try(type, object) on LevelStateController::educ
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/localization_item_type.h"
#include "core/records.h"

namespace engine {
class Component;
class GameObject;
}

namespace quiz::play_links {

// Keeps a subscription alive; dropping it unsubscribes.
using Subscription = std::shared_ptr<void>;

void ClearAllOnScreen();
bool LevelScreenCompleted();
int LevelScreenCurle();
engine::GameObject* LettersFieldsObject();
void ChangeImage(const std::string& country);
// True when there is no level screen to wait for.
bool IsImageReady();

Subscription OnHintUsed(std::function<void(Hint, const std::any&)> handler);
Subscription OnLevelComplete(std::function<void()> handler);
Subscription OnMistakeHappend(std::function<void(Hint, const std::any&)> handler);
// The handler gets the hints window's three buttons' objects.
Subscription OnHintPopupClicked(std::function<void(const std::vector<engine::GameObject*>&)> handler);

// Adds the tutorial component to `host` when it exists in the build.
engine::Component* AddEducation(engine::GameObject* host);
void Educate(engine::Component* educ, LocalizationItemType type, engine::GameObject* target);

// Opens a popup of the game's popup framework by content name, or queues it
// behind the one open when `queue` is set.
void OpenPopup(const std::string& name, ThemeColorEnum color, bool queue);

void PlaySound(const std::string& name);
void StopSounds();
bool MusicOn();
bool SoundsOn();
void SetMusic(bool on);
void SetSound(bool on);

}  // namespace quiz::play_links
