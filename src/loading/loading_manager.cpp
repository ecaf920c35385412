#include "loading/loading_manager.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "loading/connection_check.h"
#include "loading/game_startup.h"
#include "loading/error_popup.h"
#include "popups/generic_popup_controller.h"
#include "engine/assets/resources.h"
#include "engine/core/engine_loop.h"
#include "engine/core/time.h"
#include "engine/net/web_request.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace quiz {

ENGINE_COMPONENT(LoadingManager);

namespace {

template <class T>
using StepPtr = std::shared_ptr<LoadingStep<T>>;

LoadingStepData StepData(LoadingStepType type) {
    LoadingStepData data =
        GameStartup::LoadingSettings().getByTypeAndLanguage(type, GameStartup::CurrentLocalization().filename);
    // A language without texts for this step gets an empty record, whose type
    // would otherwise say "settings" and send the result to the wrong handler.
    data.type = type;
    return data;
}

std::shared_ptr<ILoadingStep> CheckStep(LoadingStepType type, std::string url) {
    return std::make_shared<LoadingStep<bool>>(StepData(type), [url] {
        return TaskWithData<bool>::Start(ConnectionCheck(url));
    });
}

// Settings and content are useless without their first object: a fetch that
// found nothing fails the step instead of installing nothing.
template <class R>
engine::Task<std::shared_ptr<R>> FetchRequired(std::shared_ptr<ResourcesManager> manager, std::shared_ptr<R> r) {
    engine::Task<bool> load = manager->LoadAsync(r);
    const bool ok = co_await load;
    if (!ok || !r->GetFirst()) {
        std::string name = r->names.empty() ? std::string() : r->names.front();
        engine::Log::Error("Resource not found: " + name);
        co_return nullptr;
    }
    co_return r;
}

template <class R>
std::shared_ptr<ILoadingStep> RequiredStep(LoadingStepType type, std::shared_ptr<R> resource) {
    return std::make_shared<LoadingStep<std::shared_ptr<R>>>(StepData(type), [resource] {
        auto manager = GameStartup::ResourcesManager();
        if (!manager) return std::shared_ptr<TaskWithData<std::shared_ptr<R>>>();
        return TaskWithData<std::shared_ptr<R>>::Start(FetchRequired<R>(manager, resource));
    });
}

template <class R, class Obj>
std::shared_ptr<ILoadingStep> PictureStep(const Obj& object, bool trySync) {
    return std::make_shared<LoadingStep<std::shared_ptr<R>>>(StepData(LoadingStepType::resources), [object, trySync] {
        auto manager = GameStartup::ResourcesManager();
        if (!manager) return std::shared_ptr<TaskWithData<std::shared_ptr<R>>>();
        return manager->template GetAsync<R>(object, trySync);
    });
}

float MoveTowards(float from, float to) { return from + (to - from) * 0.1f; }

}  // namespace

void LoadingManager::Enqueue(Batch batch) {
    stepsCount += static_cast<std::int32_t>(batch.size());
    loadingQueue.push_back(std::move(batch));
}

void LoadingManager::Initialize() {
    const auto& settings = GameStartup::LoadingSettings();
    const std::string language = GameStartup::CurrentLocalization().filename;

    if (settings.isContentStoredOnWebServer) {
        Enqueue({CheckStep(LoadingStepType::internet_connection, settings.checkInternetConnectionUrl),
                 CheckStep(LoadingStepType::host_connection,
                           settings.httpStorageUrl + "/Downloads/" + settings.checkHostConnectionFile)});
    }
    Enqueue({RequiredStep(LoadingStepType::settings, std::make_shared<GameSettingsResource>())});
    auto content = std::make_shared<LocalizationDataResource>();
    content->SetResourceObject(GameStartup::CurrentLocalization());
    Enqueue({RequiredStep(LoadingStepType::game_data, content)});

    auto screen = engine::Prefab::Load(kLoadingScreenTemplate);
    engine::GameObject* canvas = engine::GameObject::FindWithTag("main_canvas");
    if (!canvas) engine::Log::Warning("No object tagged main_canvas; the loading screen goes to the scene root");
    if (engine::GameObject* root = screen ? screen->Instantiate(canvas) : nullptr) {
        loadingScreen = root;
        coverSince_ = engine::Time::unscaledTime();
        if (auto* text = root->Find("Text")) loadingText = text->GetComponent<engine::Text>();
        loadingBarRoot = root->Find("Bar");
        loadingBar = root->Find("Bar/LoadingBar");
        if (loadingBar && loadingBarRoot) {
            // The copy keeps the bar's full shape for layout; the template draws
            // the track, so the copy itself stays invisible.
            engine::GameObject* track = engine::GameObject::Instantiate(loadingBar.get(), loadingBarRoot.get());
            track->SetName("LoadingBarShape");
            track->SetAsFirstSibling();
            if (auto* image = track->GetComponent<engine::Image>()) image->SetEnabled(false);
            currentBar = track;
            engine::Vec3 scale = loadingBar->transform().localScale();
            loadingBar->transform().SetLocalScale({0, scale.y, scale.z});
        }
    } else {
        engine::Log::Error(std::string("Loading screen template is missing: ") + kLoadingScreenTemplate);
    }

    startingMessage = settings.getStartingMessage(language);
    AdvanceQueue();
}

bool LoadingManager::AdvanceQueue() {
    if (!currentSteps.empty()) {
        completedStepsCount += static_cast<std::int32_t>(currentSteps.size());
        if (stepCompleted.Count() > 0) {
            const Batch batch = currentSteps;
            for (const auto& step : batch) {
                if (step->IsFired()) continue;
                step->SetIsFired(true);
                stepCompleted.Raise(*step);
            }
        }
    }
    if (loadingQueue.empty()) return false;
    currentSteps = std::move(loadingQueue.front());
    loadingQueue.pop_front();
    for (const auto& step : currentSteps) step->Launch();
    return true;
}

// The pictures go in one batch: they are independent of each other, and most
// come straight from the disk cache, so a batch each would cost a frame each.
void LoadingManager::EnqueueResources() {
    GameController* controller = GameController::Instance();
    if (!controller) return;
    Batch pictures;
    if (controller->EnableSubcategories())
        for (const auto& sub : controller->SubCategories()) pictures.push_back(PictureStep<ContentIconResource>(sub, true));
    for (const auto& category : controller->Categories()) {
        if (category.HasNoImage()) {
            pictures.push_back(PictureStep<ContentIconResource>(category, true));
            continue;
        }
        if (category.currentLevel.index != 0)
            pictures.push_back(PictureStep<LevelImagesResource>(category.currentLevel, true));
        if (category.previousLevel.index != 0)
            pictures.push_back(PictureStep<LevelImagesResource>(category.previousLevel, true));
    }
    const auto& languages = GameStartup::LoadingSettings().localizations;
    if (languages.size() >= 2)
        for (const auto& language : languages) pictures.push_back(PictureStep<LocalizationIconResource>(language, false));
    if (!pictures.empty()) Enqueue(std::move(pictures));
}

void LoadingManager::EaseBar(float target) {
    if (!loadingBar) return;
    engine::Vec3 s = loadingBar->transform().localScale();
    loadingBar->transform().SetLocalScale({MoveTowards(s.x, target), MoveTowards(s.y, 1), MoveTowards(s.z, 1)});
}

void LoadingManager::ShowError(const ILoadingStep& failed) {
    isError = true;
    // Nothing loads any more: the spinner stops rather than turn behind the popup.
    if (loadingScreen)
        if (auto* spinner = loadingScreen->Find("Spinner")) spinner->SetActive(false);
    const std::string language = GameStartup::CurrentLocalization().filename;
    if (GameController* controller = GameController::Instance()) controller->errorMessage = failed.ErrorMessage();
    engine::Log::Error(std::string("Loading step failed: ") + ToString(failed.Type()));
    GenericPopupController* popup = GameStartup::popup();
    if (!popup) return;
    PopupSettings settings;
    settings.color = ThemeColorEnum::Negative;
    settings.title = GameStartup::LoadingSettings().getErrorPopupTitle(language);
    settings.unableToClose = true;
    popup->Open<ErrorPopup>(settings);
    popup->SetCanBeClosed(false);
}

// The screen lets taps through at once and fades out over one short fade. A
// cover that was up for less than the fade (a start from the disk takes a few
// frames) fades for as long as it was up: fading out what the player barely saw
// only delays the first full picture.
engine::Routine LoadingManager::CloseLoadingScreen() {
    engine::CanvasGroup* group = loadingScreen ? loadingScreen->GetComponent<engine::CanvasGroup>() : nullptr;
    if (loadingScreen && !group) group = loadingScreen->AddComponent<engine::CanvasGroup>();
    if (group) group->SetBlocksRaycasts(false);
    engine::Ref<engine::CanvasGroup> fading(group);
    const float fade = std::min(kCloseFadeSeconds, static_cast<float>(engine::Time::unscaledTime() - coverSince_));
    float left = fade;
    while (left > 0 && fading) {
        fading->SetAlpha(left / fade);
        co_await engine::NextFrame();
        left -= engine::Time::unscaledDeltaTime();
    }
    if (loadingScreen) engine::GameObject::Destroy(loadingScreen.get());
}

void LoadingManager::Update() {
    if (isError && !isReady) return;
    if (isReady) {
        EaseBar(1);
        return;
    }
    // Every batch that is ready moves on in this frame: a start from the disk
    // cache needs a few frames, not two per step.
    for (;;) {
        if (!resourcesEnqueued && GameStartup::IsContentInstalled()) {
            EnqueueResources();
            resourcesEnqueued = true;
        }
        auto failed = std::find_if(currentSteps.begin(), currentSteps.end(), [](const auto& s) { return s->IsError(); });
        if (failed != currentSteps.end()) {
            ShowError(**failed);
            return;
        }
        if (currentSteps.empty() ||
            !std::all_of(currentSteps.begin(), currentSteps.end(), [](const auto& s) { return s->IsReady(); }))
            break;
        const bool last = resourcesEnqueued && loadingQueue.empty();
        const bool next = AdvanceQueue();
        if (last) {
            barTarget = 1;
            BecomeReady();
            return;
        }
        // The content's handler queues the pictures; until then there is nothing new.
        if (!next && (resourcesEnqueued || !GameStartup::IsContentInstalled())) break;
    }

    // Steps hand their results over a frame later; with nothing on the disk or the
    // network to wait for, that frame need not wait for the display's pace.
    if (engine::Resources::InFlightAsync() == 0 && engine::WebRequest::Active() == 0) engine::EngineLoop::Hurry();

    auto lastPending = std::find_if(currentSteps.rbegin(), currentSteps.rend(), [](const auto& s) { return s->IsPending(); });
    if (lastPending != currentSteps.rend()) {
        const std::string message = (*lastPending)->LoadingMessage();
        if (loadingText) loadingText->SetText(message.empty() ? startingMessage : message);
        // Steps of the running batch that are done count already, so a slow batch
        // (downloads, a slow disk) still moves the bar.
        const auto done = std::count_if(currentSteps.begin(), currentSteps.end(), [](const auto& s) { return s->IsReady(); });
        const float p = stepsCount > 0 ? static_cast<float>(completedStepsCount + done) / static_cast<float>(stepsCount) : 1.f;
        barTarget = resourcesEnqueued ? std::max(0.5f, std::min(p, 1.f)) : std::min(0.5f, p * 0.5f);
        EaseBar(barTarget);
    }
}

void LoadingManager::BecomeReady() {
    isReady = true;
    closing = true;
    loadingFinished.Raise();
    StartRoutine(CloseLoadingScreen());
}

}  // namespace quiz
