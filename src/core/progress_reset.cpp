/*
 * Wipes stored progress in several strengths, built from two helpers that delete the saves file
 * and clear the preferences, followed by a controller reload or a scene load. DebugButton ties one
 * of two resets to a button click.
 */
#include "core/progress_reset.h"

#include <string>

#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/log.h"
#include "core/save_manager.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"

namespace quiz {
namespace {

// A missing file counts as done; a failed delete is only logged, so the callers carry on with
// their remaining steps.
void DeleteSavesFile() {
    const std::string path = SaveManager::DefaultPath();
    if (!engine::Files::Exists(path)) return;
    if (auto st = engine::Files::Delete(path); !st) {
        engine::Log::Error("cannot delete " + path + ": " + st.error());
    }
}

void ClearPreferences() {
    // The language is a setting, not progress: the game comes back in the
    // player's language instead of starting over in the first one.
    const bool hasLanguage = engine::PlayerPrefs::HasKey("language");
    // Both language values must be read before DeleteAll, which removes them too.
    const std::string language = engine::PlayerPrefs::GetString("language");
    const int chosen = engine::PlayerPrefs::GetInt("lang_chosen", 0);
    engine::PlayerPrefs::DeleteAll();
    // Written back only if it existed, so a first run does not gain an empty language entry.
    if (hasLanguage) engine::PlayerPrefs::SetString("language", language);
    if (chosen != 0) engine::PlayerPrefs::SetInt("lang_chosen", chosen);
    if (auto st = engine::PlayerPrefs::Save(); !st) {
        engine::Log::Error("cannot save the cleared preferences: " + st.error());
    }
}

}  // namespace

void ProgressReset::ResetScene() {
    DeleteSavesFile();
    ClearPreferences();
    // Reload comes last so that it runs against storage already cleared.
    if (auto* gc = GameController::Instance()) gc->Reload();
}

void ProgressReset::ResetDirectory() {
    if (auto* gc = GameController::Instance()) gc->ReloadDirectory();
    engine::SceneManager::LoadSceneAsync(1);
}

void ProgressReset::DeleteAll() {
    DeleteSavesFile();
    ClearPreferences();
    engine::SceneManager::LoadScene(0);
}

void ProgressReset::ClearSavedData() { DeleteSavesFile(); }

void DebugButton::Describe(engine::Fields&) {}

engine::Button* DebugButton::Target() { return GetComponent<engine::Button>(); }

void DebugButton::Subscribe(std::int32_t scene) {
    auto* button = Target();
    if (!button) {
        engine::Log::Error("DebugButton on " + gameObject()->name() + " has no button");
        return;
    }
    // Dropping the earlier listener keeps repeated calls from stacking resets on one click. A
    // listener_ of 0 means none is attached, which is also the state left by a scene other than 0
    // or 1.
    if (listener_ != 0) button->onClick.RemoveListener(listener_);
    listener_ = 0;
    subscribedScene_ = scene;
    if (scene == 0) {
        listener_ = button->onClick.AddListener([] { ProgressReset::ResetScene(); });
    } else if (scene == 1) {
        listener_ = button->onClick.AddListener([] { ProgressReset::ResetDirectory(); });
    }
}

ENGINE_COMPONENT(DebugButton);

}  // namespace quiz
