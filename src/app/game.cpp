#include "app/game.h"

#include "core/daily_record.h"
#include "core/memory_records.h"
#include "core/text_size.h"
#include "engine/anim/motion.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_system.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/event_system.h"
#include "core/ui_utils.h"
#include "loading/game_startup.h"
#include "monetization/iap_controller.h"
#include "core/game_controller.h"
#include "core/planned_run.h"
#include "play/level_state_controller.h"
#include "play/play_session.h"
#include "popups/generic_popup_controller.h"

namespace quiz {

namespace {

class PreferencesKeeper : public engine::Component {
public:
    // After every component has saved for the pause or the quit: commit, then
    // the slower checkpoint, which empties the write-ahead log every save
    // during play appends to.
    void Awake() override {
        paused_ = engine::ObjectSystem::afterApplicationPause.Connect([](bool paused) {
            if (paused) Keep();
        });
        quit_ = engine::ObjectSystem::afterApplicationQuit.Connect([] { Keep(); });
    }

private:
    static void Keep() {
        if (engine::Status st = engine::PlayerPrefs::Save(); !st) engine::Log::Error("Preferences not saved: " + st.error());
        if (engine::Status st = engine::PlayerPrefs::Checkpoint(); !st) engine::Log::Warning(st.error());
    }
    engine::Event<bool>::Connection paused_;
    engine::Event<>::Connection quit_;
};

// Opens the planned run given with --planned-run once the home screen takes
// taps: the start-up is over and no popup (the privacy questions) is open.
class PlannedRunLauncher : public engine::Component {
public:
    PlannedRun run;

    void Update() override {
        GameController* gc = GameController::Instance();
        if (!gc || !gc->IsDataReady() || !gc->LoadingScreenClosed()) return;
        if (GenericPopupController* popups = GameStartup::popup(); popups && popups->isOpened) return;
        OpenPlannedRun(run);
        engine::GameObject::Destroy(gameObject());
    }
};

}  // namespace

ENGINE_COMPONENT(PreferencesKeeper);
ENGINE_COMPONENT(PlannedRunLauncher);

std::optional<PlannedRun> ParsePlannedRun(const std::string& text) {
    const auto cut = text.find(':');
    if (cut == std::string::npos || cut == 0) return std::nullopt;
    PlannedRun run;
    run.key = text.substr(0, cut);
    std::size_t from = cut + 1;
    while (from <= text.size()) {
        const auto comma = std::min(text.find(',', from), text.size());
        const std::string item = text.substr(from, comma - from);
        const auto colon = item.find(':');
        if (colon == std::string::npos) return std::nullopt;
        PlannedQuestion q;
        q.mode = QuizModeFromName(item.substr(0, colon));
        q.place = item.substr(colon + 1);
        if (q.mode == QuizMode::Unknown || q.place.empty()) return std::nullopt;
        run.questions.push_back(std::move(q));
        from = comma + 1;
    }
    return run;
}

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
    engine::EventSystem::SetMinimumTargetSize(UiUtils::kMinimumTapTarget);
    GameStartup::InstallControllerHooks();
    PlannedRunHandler() = [](const PlannedRun& run) { PlaySession::OpenPlannedRun(run); };
    LevelStateController::InstallHooks();
    // The daily challenge stages its record from every settled answer.
    DailyRecord::InstallListeners();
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
    engine::Motion::SetReduced(engine::PlayerPrefs::GetInt("reduceMotion", 0) == 1);
    TextSizeSetting::Apply();
    auto* keeper = engine::GameObject::Create("PreferencesKeeper");
    keeper->AddComponent<PreferencesKeeper>();
    engine::SceneManager::DontDestroyOnLoad(keeper);
    // A hidden way for scripts to play a planned run: --planned-run KEY:Mode:place,Mode:place...
    if (const std::string text = engine::Application::options().Get("planned-run"); !text.empty()) {
        if (auto run = ParsePlannedRun(text)) {
            auto* launcher = engine::GameObject::Create("PlannedRunLauncher");
            launcher->AddComponent<PlannedRunLauncher>()->run = std::move(*run);
            engine::SceneManager::DontDestroyOnLoad(launcher);
        } else {
            engine::Log::Error("--planned-run needs KEY:Mode:place,Mode:place..., not \"" + text + "\"");
        }
    }
    engine::SceneManager::LoadScene(0);
}

}  // namespace quiz
