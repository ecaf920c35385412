/*
 * Wipes progress held in the saves file and the preferences, then hands over to the game
 * controller or the scene manager. File-local helpers do the deleting, and each entry point picks
 * which of them run and what follows. A failed delete or save is logged and the remaining steps
 * still run, so callers get no result. The button at the end ties a click to one of two resets.
 */
#include "core/progress_reset.h"

#include <string>
#include <vector>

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

// A missing file counts as already deleted, so a second wipe logs no error.
void DeleteSavesFile() {
    const std::string path = SaveManager::DefaultPath();
    if (!engine::Files::Exists(path)) return;
    if (auto st = engine::Files::Delete(path); !st) {
        engine::Log::Error("cannot delete " + path + ": " + st.error());
    }
}

// What the player chose, not what they earned: a wipe of progress (stars,
// coins, runs) leaves these as they were. Purchases stay too: a paid ad
// removal, and the ids of payments already paid out, which keep a replayed
// payment from paying twice.
struct KeptPreference {
    const char* key;
    // Picks the string or the int accessors for both reading and restoring, so it must match the
    // type the key is stored with.
    bool isString;
};
constexpr KeptPreference kKeptPreferences[] = {
    {"language", true},  {"lang_chosen", false}, {"checkmark_lang", true},
    {"theme", false},    {"Music", false},       {"Sounds", false},
    {"confirmed", false}, {"gdpr", false},       {"removeAds", false},
    {"tesselink_purchased_products", true},       {"store_granted_transactions", true},
};

// Copies the kept values out, deletes everything, then writes them back.
void ClearPreferences() {
    struct Kept {
        const KeptPreference* what;
        std::string text;
        int number;
    };
    std::vector<Kept> kept;
    for (const KeptPreference& k : kKeptPreferences) {
        // An unset key must stay unset: with Sounds stored as 0 and language never set, only
        // Sounds returns, instead of language coming back as an empty string.
        if (!engine::PlayerPrefs::HasKey(k.key)) continue;
        kept.push_back({&k, k.isString ? engine::PlayerPrefs::GetString(k.key) : std::string(),
                        k.isString ? 0 : engine::PlayerPrefs::GetInt(k.key)});
    }
    engine::PlayerPrefs::DeleteAll();
    for (const Kept& k : kept) {
        if (k.what->isString)
            engine::PlayerPrefs::SetString(k.what->key, k.text);
        else
            engine::PlayerPrefs::SetInt(k.what->key, k.number);
    }
    if (auto st = engine::PlayerPrefs::Save(); !st) {
        engine::Log::Error("cannot save the cleared preferences: " + st.error());
    }
}

}  // namespace

void ProgressReset::ResetScene() {
    DeleteSavesFile();
    ClearPreferences();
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

void ProgressReset::ClearSavedData() {
    DeleteSavesFile();
    // Otherwise the next start would bring the deleted progress back.
    SaveManager::DropJournal();
}

void DebugButton::Describe(engine::Fields&) {}

engine::Button* DebugButton::Target() { return GetComponent<engine::Button>(); }

// May be called again: the old listener goes first, so one click never runs two resets. After
// Subscribe(0), Subscribe(2) leaves the button with no reset.
void DebugButton::Subscribe(std::int32_t scene) {
    auto* button = Target();
    if (!button) {
        engine::Log::Error("DebugButton on " + gameObject()->name() + " has no button");
        return;
    }
    // Zero marks that no listener is held.
    if (listener_ != 0) button->onClick.RemoveListener(listener_);
    listener_ = 0;
    subscribedScene_ = scene;
    if (scene == 0) {
        listener_ = engine::OnClick(button, this, [](DebugButton&) { ProgressReset::ResetScene(); });
    } else if (scene == 1) {
        listener_ = engine::OnClick(button, this, [](DebugButton&) { ProgressReset::ResetDirectory(); });
    }
}

ENGINE_COMPONENT(DebugButton);

}  // namespace quiz
