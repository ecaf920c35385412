#pragma once
// Routines: C++20 coroutines that run over several frames.
//
//   engine::Routine Blink(Ref<GameObject> target) {
//       for (int i = 0; i < 3; ++i) {
//           co_await engine::WaitForSeconds(0.25f);
//           if (!target) co_return;
//           target->SetActive(!target->activeSelf());
//       }
//   }
//   StartRoutine(Blink(someObject));
//
// A started routine runs at once up to its first co_await. Routines take their
// arguments by value: the frame outlives the caller's locals.
//
// How Component drives the scheduler (the only calls it needs):
//   - StartRoutine(r):  detail::RoutineScheduler::Main().Start(std::move(r), {this, aliveToken})
//     where aliveToken is a std::weak_ptr<void> to something the component owns
//     while it lives (a shared_ptr it resets when destroyed). Routines whose token
//     has expired are dropped before their next resume, so a forgotten call below
//     can never resume a routine into a dead component.
//   - StopRoutine(h):   Main().Stop(h)
//   - StopAllRoutines(): Main().StopAll(this)
//   - when the component is destroyed (Destroy / DestroyImmediate / scene unload):
//     Main().OwnerDestroyed(this)
//   - when its object stops being active in the hierarchy: Main().OwnerDeactivated(this)
//     (disabling the component alone leaves its routines running).
// All of these are safe from inside a routine, including a routine stopping itself:
// the frame is destroyed after its resume returns.
//
// Awaitables: WaitForSeconds (scaled time), WaitForSecondsRealtime, WaitUntil,
// WaitWhile, NextFrame, EndOfFrame, another Routine or Task<T>, an AsyncOp<T>.
//
// g++ 12 miscompiles temporaries with non-trivial members inside a co_await
// expression, so WaitUntil/WaitWhile keep their predicate outside the awaiter
// object (the awaiter itself is trivially destructible), and a lambda with a
// std::string init-capture should still be put in a named local first.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/async_op.h"

namespace engine {

class Routine;
template <class T>
class Task;

namespace detail {

enum class WaitKind : std::uint8_t { Frame, ScaledTime, RealTime, Predicate, EndOfFrame };

// State shared by every frame of one started routine: the routine itself and the
// children it is awaiting. stack.back() is the frame to resume next.
struct RoutineChain {
    std::vector<std::coroutine_handle<>> stack;
    WaitKind kind = WaitKind::Frame;
    double until = 0;             // for the time waits
    std::uint64_t sinceFrame = 0; // frame the current wait began in
    std::function<bool()> ready;  // for predicate waits: resume once it answers true
    bool failed = false;          // a frame threw; the whole chain is dropped
};

struct PromiseBase {
    RoutineChain* chain = nullptr;
    void unhandled_exception() noexcept;
};

// Called by the awaitables; a null chain (a routine resumed by hand) only waits.
void SetFrameWait(RoutineChain* chain, WaitKind kind);
void SetTimeWait(RoutineChain* chain, WaitKind kind, float seconds);
void SetPredicateWait(RoutineChain* chain, std::function<bool()> ready);
// Pushes the child onto the chain and runs it to its first wait. Returns whether
// the parent must suspend (false: the child already finished).
bool RunChild(RoutineChain* chain, std::coroutine_handle<> child, PromiseBase& childPromise);

// Predicates handed to WaitUntil/WaitWhile wait here until the awaiter picks them
// up, so the awaiter object stays trivial (see the note at the top).
std::uint32_t StashPredicate(std::function<bool()> pred);
std::function<bool()> TakePredicate(std::uint32_t slot);

template <class Promise>
struct ChildAwaiter {
    std::coroutine_handle<Promise> child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> parent) {
        return RunChild(parent.promise().chain, child, child.promise());
    }
};

}  // namespace detail

// A routine without a result. Move-only; owns its coroutine frame.
class [[nodiscard]] Routine {
public:
    struct promise_type : detail::PromiseBase {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    void Reset() {
        if (h_) std::exchange(h_, {}).destroy();
    }

    struct Awaiter : detail::ChildAwaiter<promise_type> {
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return Awaiter{{h_}}; }

private:
    Handle h_;
};

// A routine that produces a value: `co_return v;` in it, `T v = co_await task;` in
// the routine that awaits it. Only awaitable from another routine or task.
template <class T>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::PromiseBase {
        std::optional<T> value;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template <class U>
        void return_value(U&& v) {
            value.emplace(std::forward<U>(v));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }

    bool done() const { return !h_ || h_.done(); }

    struct Awaiter : detail::ChildAwaiter<promise_type> {
        T await_resume() { return std::move(*this->child.promise().value); }
    };
    Awaiter operator co_await() const noexcept { return Awaiter{{h_}}; }

private:
    Handle h_;
};

// Resumes once `seconds` of scaled game time have passed (never in the same frame).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::SetTimeWait(h.promise().chain, detail::WaitKind::ScaledTime, seconds);
    }
    void await_resume() const noexcept {}
};

// Like WaitForSeconds but ignores Time::timeScale (pause menus, fades while paused).
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::SetTimeWait(h.promise().chain, detail::WaitKind::RealTime, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes after Update of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::SetFrameWait(h.promise().chain, detail::WaitKind::Frame);
    }
    void await_resume() const noexcept {}
};

// Resumes after this frame is rendered, before deferred destruction.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::SetFrameWait(h.promise().chain, detail::WaitKind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

// Resumes once pred() is true, checked once a frame after Update. A predicate that
// is already true does not suspend at all.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> pred) : slot_(detail::StashPredicate(std::move(pred))) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) const {
        auto pred = detail::TakePredicate(slot_);
        if (!pred || pred()) return false;
        detail::SetPredicateWait(h.promise().chain, std::move(pred));
        return true;
    }
    void await_resume() const noexcept {}

private:
    std::uint32_t slot_;
};

// Resumes once pred() is false.
class WaitWhile : public WaitUntil {
public:
    explicit WaitWhile(std::function<bool()> pred) : WaitUntil(Negate(std::move(pred))) {}

private:
    static std::function<bool()> Negate(std::function<bool()> pred) {
        return [pred = std::move(pred)] { return !pred(); };
    }
};

// `T& v = co_await op;` waits until the async operation is done.
template <class T>
struct AsyncOpAwaiter {
    AsyncOp<T>* op;
    bool await_ready() const noexcept { return op->IsDone(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        AsyncOp<T> copy = *op;  // shares the state; the predicate must not point at the caller
        detail::SetPredicateWait(h.promise().chain, [copy] { return copy.IsDone(); });
    }
    T& await_resume() const { return op->Result(); }
};
template <class T>
AsyncOpAwaiter<T> operator co_await(AsyncOp<T>& op) noexcept {
    return {&op};
}

// Identifies a started routine; 0 means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// Who a routine belongs to. key groups routines for StopAll; while `alive` has
// expired the routine is dropped instead of resumed. A default owner (null key)
// is for engine and test routines that belong to nobody.
struct RoutineOwner {
    const void* key = nullptr;
    std::weak_ptr<void> alive;
};

namespace detail {

// Runs every started routine. The engine loop calls Tick() after Update and
// RunEndOfFrame() after rendering; Main() is the app's instance, tests may make
// their own.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    static RoutineScheduler& Main();

    // Runs the routine up to its first wait. The handle stays valid (IsRunning
    // false) if it finished at once.
    RoutineHandle Start(Routine routine, RoutineOwner owner = {});
    // Stops and destroys the routine (after its current resume, if it is running).
    bool Stop(RoutineHandle handle);
    void StopAll(const void* ownerKey);
    void OwnerDestroyed(const void* ownerKey) { StopAll(ownerKey); }
    void OwnerDeactivated(const void* ownerKey) { StopAll(ownerKey); }
    bool IsRunning(RoutineHandle handle) const;

    void Tick();
    void RunEndOfFrame();
    // Destroys every routine (engine shutdown, between tests).
    void Clear();
    std::size_t Count() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        const void* key = nullptr;
        std::weak_ptr<void> alive;
        bool checkAlive = false;
        Routine routine;
        RoutineChain chain;
        bool running = false;
        bool stopped = false;  // stop requested
        bool dead = false;     // frame destroyed, entry awaits compaction
    };
    void Resume(Entry& e);
    void Kill(Entry& e);
    bool Ready(const Entry& e) const;
    void Compact();
    void RunPhase(bool endOfFrame);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace detail
}  // namespace engine
