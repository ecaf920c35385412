#pragma once
// One step of the start-up: a background task with the texts the loading screen
// shows while it runs and when it fails.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "loading/loading_step_data.h"
#include "loading/task_with_data.h"

namespace quiz {

class ILoadingStep {
public:
    virtual ~ILoadingStep() = default;
    virtual std::string LoadingMessage() const = 0;
    virtual std::string ErrorMessage() const = 0;
    virtual bool IsPending() const = 0;
    virtual bool IsError() const = 0;
    virtual std::any PayloadObject() const = 0;
    virtual bool IsFired() const = 0;
    virtual void SetIsFired(bool fired) = 0;
    virtual bool IsReady() const = 0;
    virtual LoadingStepType Type() const = 0;
    virtual void Launch() = 0;
};

template <class T>
class LoadingStep : public ILoadingStep {
public:
    using TaskPtr = std::shared_ptr<TaskWithData<T>>;

    LoadingStepData data;
    std::function<TaskPtr()> CreateTaskWithData;
    TaskPtr taskWithData;
    bool isFired = false;

    LoadingStep() = default;
    LoadingStep(LoadingStepData d, std::function<TaskPtr()> create)
        : data(std::move(d)), CreateTaskWithData(std::move(create)) {}

    LoadingStepType Type() const override { return data.type; }
    std::string LoadingMessage() const override { return data.loadingMessage; }
    std::string ErrorMessage() const override { return data.errorMessage; }
    void Launch() override {
        launched_ = true;
        taskWithData = CreateTaskWithData ? CreateTaskWithData() : nullptr;
    }

    bool IsPending() const override { return State() == ProcessingState::pending; }
    bool IsReady() const override { return State() == ProcessingState::complete; }
    // An empty result (null, false) is a failure, and so is a task that died.
    bool IsError() const override {
        const ProcessingState s = State();
        return s == ProcessingState::failed || (s == ProcessingState::complete && taskWithData->result == T{});
    }
    bool IsFired() const override { return isFired; }
    void SetIsFired(bool fired) override { isFired = fired; }

    const T& Payload() const { return taskWithData->result; }
    T GetPayload() const { return taskWithData ? taskWithData->result : T{}; }
    std::any PayloadObject() const override { return GetPayload(); }

private:
    bool launched_ = false;
    ProcessingState State() const {
        // A launch that produced no task is a failed step, not a stuck one.
        if (!taskWithData) return launched_ ? ProcessingState::failed : ProcessingState::initial;
        return taskWithData->Refresh();
    }
};

}  // namespace quiz
