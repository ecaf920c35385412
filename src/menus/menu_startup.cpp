// How the game comes up in the app: the preference store opens in the data
// folder, a keeper saves it when the app pauses or quits, and the menu scene
// loads (its game controller runs the rest of the start-up).
#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"

namespace quiz {

class PreferencesKeeper : public engine::Component {
public:
    void OnApplicationPause(bool paused) override {
        if (paused) Save();
    }
    void OnApplicationQuit() override { Save(); }

private:
    static void Save() {
        if (engine::Status st = engine::PlayerPrefs::Save(); !st) engine::Log::Error("Preferences not saved: " + st.error());
    }
};
ENGINE_COMPONENT(PreferencesKeeper);

namespace {

[[maybe_unused]] const bool kStartup = engine::AppHooks::AddStartup([] {
    if (!engine::PlayerPrefs::IsOpen())
        if (engine::Status st = engine::PlayerPrefs::OpenDefault(); !st)
            engine::Log::Error("Preferences cannot be opened, choices last only this run: " + st.error());
    auto* keeper = engine::GameObject::Create("PreferencesKeeper");
    keeper->AddComponent<PreferencesKeeper>();
    engine::SceneManager::DontDestroyOnLoad(keeper);
    engine::SceneManager::LoadScene(0);
});

}  // namespace

}  // namespace quiz
