#pragma once
// Runs the start-up steps batch by batch behind the loading screen, eases its
// progress bar and reports each finished step.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "loading/loading_step.h"
#include "engine/ui/text.h"

namespace quiz {

class LoadingManager : public engine::Component {
public:
    using Batch = std::vector<std::shared_ptr<ILoadingStep>>;

    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::GameObject> loadingBar;
    engine::Ref<engine::GameObject> currentBar;
    engine::Ref<engine::GameObject> loadingBarRoot;
    float prevProgress = 0;
    std::string startingMessage;
    std::deque<Batch> loadingQueue;
    Batch currentSteps;
    engine::Event<ILoadingStep&> stepCompleted;
    std::int32_t stepsCount = 0;
    std::int32_t completedStepsCount = 0;

    static constexpr const char* kLoadingScreenTemplate = "templates/LoadingScreen";
    static constexpr float kCloseFadeSeconds = 0.15f;

    // Raised in the frame the pipeline becomes ready; the home screen starts its
    // loading-end routine from it.
    static inline engine::Event<> loadingFinished;

    bool IsReady() const { return isReady; }
    bool IsError() const { return isError; }
    // Closed once it no longer takes taps: it fades out for a moment after that.
    bool LoadingScreenClosed() const { return !loadingScreen || closing; }
    bool isResourcesEnqueued() const { return resourcesEnqueued; }
    // Where the bar is heading this frame (0 before any pending step was seen).
    float BarTarget() const { return barTarget; }

    void Initialize();
    void Enqueue(Batch batch);
    void Update() override;

private:
    // Reports the current batch and takes up the next; false when there was none.
    bool AdvanceQueue();
    void EnqueueResources();
    void ShowError(const ILoadingStep& failed);
    void EaseBar(float target);
    void BecomeReady();
    engine::Routine CloseLoadingScreen();
    double coverSince_ = 0;  // when the cover went up

    bool isReady = false;
    bool isError = false;
    bool resourcesEnqueued = false;
    bool closing = false;
    float barTarget = 0;
};

}  // namespace quiz
