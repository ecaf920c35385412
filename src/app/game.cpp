#include "app/game.h"

#include "core/memory_records.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "loading/game_startup.h"
#include "monetization/iap_controller.h"
#include "play/level_state_controller.h"

namespace quiz {

namespace {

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

}  // namespace

ENGINE_COMPONENT(PreferencesKeeper);

engine::AppIdentity GameIdentity() {
    engine::AppIdentity id;
    id.title = "GeoQuiz";
    id.dataFolderName = "geoquiz";
    id.userAgent = "GeoQuiz";
    id.assetRoots = {GEOQUIZ_ASSET_DIR, GEOQUIZ_GENERATED_ASSET_DIR};
    id.dataDirVariable = "GEOQUIZ_DATA_DIR";
    id.assetRootsVariable = "GEOQUIZ_ASSETS";
    return id;
}

void InstallGame() {
    GameStartup::InstallControllerHooks();
    LevelStateController::InstallSaveHandler();
    // Memory records join the settled answers when a controller starts, beside
    // the save route: a static initialiser (the tests' install) can run before
    // the answer event exists.
    auto& startup = GameStartup::Hooks();
    startup.registerSaveHandler = [saveRoute = std::move(startup.registerSaveHandler)](GameController& controller) {
        if (saveRoute) saveRoute(controller);
        MemoryRecords::InstallListener();
    };
    GameStartup::Hooks().addPurchaseController = [](GameController& controller) {
        if (auto* present = controller.GetComponent<IAPController>())
            present->SetupLocalPrices();
        else
            controller.AddComponent<IAPController>();
    };
}

void StartGame() {
    if (!engine::PlayerPrefs::IsOpen())
        if (engine::Status st = engine::PlayerPrefs::OpenDefault(); !st)
            engine::Log::Error("Preferences cannot be opened, choices last only this run: " + st.error());
    auto* keeper = engine::GameObject::Create("PreferencesKeeper");
    keeper->AddComponent<PreferencesKeeper>();
    engine::SceneManager::DontDestroyOnLoad(keeper);
    engine::SceneManager::LoadScene(0);
}

}  // namespace quiz
