#pragma once
#include <memory>
#include <optional>
#include <utility>

namespace engine {

// The result of an engine operation that completes on a later frame (an async
// resource load, a web request, a scene load). Completed on the main thread only;
// routines can co_await it, everyone else can poll IsDone().
template <class T>
class AsyncOp {
public:
    AsyncOp() : state_(std::make_shared<State>()) {}

    static AsyncOp Completed(T value) {
        AsyncOp op;
        op.Complete(std::move(value));
        return op;
    }

    bool IsDone() const { return state_->value.has_value(); }
    // Valid once IsDone().
    T& Result() { return *state_->value; }
    const T& Result() const { return *state_->value; }
    void Complete(T value) { state_->value = std::move(value); }
    // Progress in [0, 1] where the operation knows it.
    float Progress() const { return IsDone() ? 1.f : state_->progress; }
    void SetProgress(float p) { state_->progress = p; }

private:
    struct State {
        std::optional<T> value;
        float progress = 0.f;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
