#pragma once
// A background task that runs across frames on a component and keeps its result.
// Always held by shared_ptr: the running routine shares it with its holders.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "core/records.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace quiz {

class TaskWithDataOwner {
public:
    // The component new tasks run on (the game controller once it exists). Tasks
    // made without one run unowned, which is what tools and tests want.
    static engine::Component* Get() { return owner_.get(); }
    static void Set(engine::Component* owner) { owner_ = owner; }

private:
    static inline engine::Ref<engine::Component> owner_;
};

template <class T>
class TaskWithData : public std::enable_shared_from_this<TaskWithData<T>> {
public:
    T current{};
    T result{};
    engine::Event<T> completed;
    engine::Ref<engine::Component> owner;
    ProcessingState state = ProcessingState::initial;

    // Starts `target` at once on the owner; it runs up to its first wait here.
    static std::shared_ptr<TaskWithData> Start(engine::Task<T> target,
                                               engine::Component* runOn = TaskWithDataOwner::Get()) {
        auto task = std::shared_ptr<TaskWithData>(new TaskWithData());
        task->owner = runOn;
        task->target_ = std::make_shared<engine::Task<T>>(std::move(target));
        engine::Routine wrapper = Wrap(task);
        if (runOn)
            task->routine_ = runOn->StartRoutine(std::move(wrapper));
        else
            task->routine_ = engine::detail::RoutineScheduler::Main().Start(std::move(wrapper));
        task->Refresh();
        return task;
    }

    engine::RoutineHandle routine() const { return routine_; }

    // A routine that stopped before producing its result (it threw, or its owner
    // went away) would otherwise leave the task pending for ever.
    ProcessingState Refresh() {
        if (state == ProcessingState::pending && !engine::detail::RoutineScheduler::Main().IsRunning(routine_)) {
            state = ProcessingState::failed;
            engine::Log::Error("Background task stopped before it finished");
        }
        return state;
    }

private:
    TaskWithData() = default;

    static engine::Routine Wrap(std::shared_ptr<TaskWithData> self) {
        self->state = ProcessingState::pending;
        std::shared_ptr<engine::Task<T>> target = self->target_;
        T value = co_await *target;
        self->current = value;
        self->result = std::move(value);
        self->state = ProcessingState::complete;
        self->target_.reset();
        co_await engine::NextFrame{};
        if (self->completed.Count() > 0) self->completed.Raise(self->result);
    }

    std::shared_ptr<engine::Task<T>> target_;
    engine::RoutineHandle routine_;
};

}  // namespace quiz
