// How the game comes up in the app: the preference store opens in the data
// folder, a keeper saves it when the app pauses or quits, and the menu scene
// loads (its game controller runs the rest of the start-up).
#include "core/application.h"
#include "core/component.h"
#include "core/component_registry.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/scene_manager.h"
#include "storage/player_prefs.h"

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
