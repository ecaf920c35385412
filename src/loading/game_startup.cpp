/*
 * Drives a start of the game from one process-wide state. Initialize clears what the last start
 * left, reads the settings, picks language and content source, then adds the loading manager and
 * popup controller and waits for the pipeline. Meanwhile finished steps come back through
 * OnStepCompleted, which installs settings and save store first and content later; the content
 * flag it sets lets the loading manager queue the pictures. InstallControllerHooks links the
 * controller to this routine.
 */
#include "loading/game_startup.h"

#include "engine/assets/content_bundle.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "loading/loading_manager.h"
#include "loading/local_resources_manager.h"
#include "loading/remote_resources_manager.h"
#include "popups/generic_popup_controller.h"
#include "engine/storage/player_prefs.h"

namespace quiz {

namespace {

// Outlives a single start: Initialize replaces or clears what it derives, while savesPath is kept,
// so a path set once holds for later starts too.
struct StartState {
    quiz::LoadingSettings loadingSettings;
    Localization currentLocalization;
    std::shared_ptr<quiz::ResourcesManager> resourcesManager;
    engine::Ref<quiz::LoadingManager> loadingManager;
    engine::Ref<GenericPopupController> popup;
    std::shared_ptr<LocalizationData> localizationData;
    bool contentInstalled = false;
    std::string savesPath;
};

// Built on first use, so a call made during static initialisation still finds it constructed.
StartState& State() {
    static StartState state;
    return state;
}

}  // namespace

StartupHooks& GameStartup::Hooks() {
    static StartupHooks hooks;
    return hooks;
}

quiz::LoadingSettings& GameStartup::LoadingSettings() { return State().loadingSettings; }
const Localization& GameStartup::CurrentLocalization() { return State().currentLocalization; }
std::shared_ptr<quiz::ResourcesManager> GameStartup::ResourcesManager() { return State().resourcesManager; }
quiz::LoadingManager* GameStartup::LoadingManager() { return State().loadingManager.get(); }
GenericPopupController* GameStartup::popup() { return State().popup.get(); }
void GameStartup::SetPopup(GenericPopupController* popup) { State().popup = popup; }
std::shared_ptr<LocalizationData> GameStartup::localizationData() { return State().localizationData; }
bool GameStartup::IsContentInstalled() { return State().contentInstalled; }
void GameStartup::SetSavesPath(std::string path) { State().savesPath = std::move(path); }

Localization GameStartup::ChooseLanguage(const quiz::LoadingSettings& settings) {
    if (settings.localizations.empty()) {
        engine::Log::Error("The loading settings list no language; using the default one");
        return Localization();
    }
    const Localization& first = settings.localizations.front();
    // While the flag is 0, each call puts the first language back into the preferences. A single
    // listed language sets the flag at once; with two or more it stays 0 here, so a key stored
    // without the flag is overwritten at the next start.
    if (engine::PlayerPrefs::GetInt("lang_chosen", 0) == 0) {
        engine::PlayerPrefs::SetString("language", first.filename);
        if (settings.localizations.size() == 1) engine::PlayerPrefs::SetInt("lang_chosen", 1);
    }
    const std::string stored = engine::PlayerPrefs::GetString("language", "english");
    // With "french" stored and english, german on offer, Find gives null, and english is both
    // stored and returned.
    if (const Localization* found = settings.Find(stored)) return *found;
    engine::Log::Warning("Stored language '" + stored + "' is not offered; switching to " + first.filename);
    engine::PlayerPrefs::SetString("language", first.filename);
    return first;
}

engine::Routine GameStartup::Initialize(GameController& controller) {
    StartState& s = State();
    engine::Ref<GameController> self(&controller);

    // 1. Forget what the previous start derived.
    controller.ResetDerivedData();
    if (s.loadingManager) engine::GameObject::Destroy(s.loadingManager.get());
    s.loadingManager = nullptr;
    // Cleared before the new manager updates: a stale true would make it queue pictures before
    // this start's content is installed.
    s.contentInstalled = false;
    s.localizationData.reset();
    TaskWithDataOwner::Set(&controller);

    // 2. The loading settings always come from the application itself.
    auto local = std::make_shared<LocalResourcesManager>();
    auto loadingResource = local->Get<LoadingSettingsResource>();
    if (auto loaded = loadingResource->GetFirst()) {
        s.loadingSettings = *loaded;
    } else {
        engine::Log::Error("Loading settings asset details/settings/Loading is missing; using defaults");
        // Without this reset a reload would carry on with the previous start's settings.
        s.loadingSettings = quiz::LoadingSettings();
    }
    ContentResourceDefaults::extension = s.loadingSettings.remoteImagesExtension;

    // 3. Language.
    s.currentLocalization = ChooseLanguage(s.loadingSettings);

    // 4. Where content comes from.
    if (s.loadingSettings.isContentStoredOnWebServer)
        s.resourcesManager = std::make_shared<RemoteResourcesManager>(s.loadingSettings.httpStorageUrl);
    else
        s.resourcesManager = local;

    // 5, 6. Pipeline and popups on the controller's object.
    auto* manager = controller.AddComponent<quiz::LoadingManager>();
    s.loadingManager = manager;
    // Added before the pipeline runs: AdvanceQueue reports nothing while there are no listeners,
    // and the content flag is set only through this handler.
    manager->stepCompleted.Add([self](ILoadingStep& step) {
        if (self) OnStepCompleted(*self, step);
    });
    // Reads the manager through State() on each call, so after a restart it reports the new one;
    // with none, the status keeps its defaults.
    controller.SetPipelineProbe([] {
        PipelineStatus status;
        if (auto* m = State().loadingManager.get()) {
            status.exists = true;
            status.ready = m->IsReady();
            status.failed = m->IsError();
            status.loadingScreenClosed = m->LoadingScreenClosed();
        }
        return status;
    });
    // A fresh popup controller: the last start may have left one blocked by its
    // error popup.
    if (s.popup) engine::GameObject::Destroy(s.popup.get());
    // Needed before the pipeline runs, since ShowError opens nothing without a popup controller.
    s.popup = controller.AddComponent<GenericPopupController>();

    // 7, 8.
    manager->Initialize();
    engine::Ref<quiz::LoadingManager> waitOn(manager);
    // Stays false when the manager reference is empty or the pipeline has failed, so neither case
    // goes on to the hooks below.
    std::function<bool()> ready = [waitOn] { return waitOn && waitOn->IsReady(); };
    engine::WaitUntil untilReady(std::move(ready));
    co_await untilReady;
    // The controller may be gone after the wait, and the hooks take it by reference.
    if (!self) co_return;

    // Coins (the save store set them), the purchase controller and the save handler.
    if (auto& purchases = Hooks().addPurchaseController) purchases(*self);
    if (auto& saves = Hooks().registerSaveHandler) saves(*self);
}

// Batches finish in queue order, so settings and the save store are in place before the content
// arrives. Step types other than these two need no installing and fall through.
void GameStartup::OnStepCompleted(GameController& controller, ILoadingStep& step) {
    StartState& s = State();
    if (step.Type() == LoadingStepType::settings) {
        // any_cast needs the exact shared_ptr type the loading manager's step produces; a mismatch
        // throws.
        auto resource = std::any_cast<std::shared_ptr<GameSettingsResource>>(step.PayloadObject());
        auto settings = resource ? resource->GetFirst() : nullptr;
        if (!settings) return;
        // The controller gets a copy of its own instead of sharing the object the resource holds.
        controller.InstallGameSettings(std::make_shared<GameSettings>(*settings));
        // The settings' debug switch also lets the developer's chatter through.
        engine::Log::SetMinimumPrintLevel(settings->debugButton ? engine::LogLevel::Debug : engine::LogLevel::Info);
        if (s.savesPath.empty())
            controller.CreateSaveManager();
        else
            controller.CreateSaveManager(s.savesPath);
        controller.SetNonpersonalizedAds(engine::PlayerPrefs::GetInt("gdpr", 0) == 1);
        controller.SetInAppProducts(settings->inAppProducts);
    } else if (step.Type() == LoadingStepType::game_data) {
        auto resource = std::any_cast<std::shared_ptr<LocalizationDataResource>>(step.PayloadObject());
        auto data = resource ? resource->GetFirst() : nullptr;
        if (!data) return;
        s.localizationData = data;
        LocalizedTextMap texts;
        for (const auto& item : data->gameItems) texts.emplace(item.key, item.value);  // first of a key wins
        std::vector<std::string> letters;
        // Drops empty entries: "A", "", "B" is installed as "A", "B".
        for (const auto& l : data->randomLetters)
            if (!l.empty()) letters.push_back(l);
        controller.InstallContent(data->tasksData, data->subCategories, std::move(texts), std::move(letters));
        // Set only after InstallContent, because LoadingManager::Update takes it as the cue to
        // build pictures from the controller's categories.
        s.contentInstalled = true;
    }
}

bool GameStartup::InstallControllerHooks() {
    auto& hooks = GameController::Hooks();
    hooks.initialize = [](GameController& controller) { return Initialize(controller); };
    hooks.unloadContentBundles = [] { engine::ContentBundle::UnloadAll(true); };
    hooks.loadLevelImages = [](const Level& level) {
        // Completes with false when there is no resource manager, when Refresh reports failure at
        // once, or when the task hands over a null result.
        engine::AsyncOp<bool> op;
        auto manager = State().resourcesManager;
        if (!manager) {
            op.Complete(false);
            return op;
        }
        auto task = manager->GetAsync<LevelImagesResource>(level, true);
        task->completed.Add([op](std::shared_ptr<LevelImagesResource> r) mutable { op.Complete(r != nullptr); });
        if (task->Refresh() == ProcessingState::failed) op.Complete(false);
        return op;
    };
    return true;
}

}  // namespace quiz
