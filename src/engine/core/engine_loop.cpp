/*
 * Runs the engine one frame at a time: Init sets up the clock, randomness, screen size and
 * backend, Run alternates Frame and Pace until quit or the frame limit, and Shutdown tears the run
 * down. Systems and backends register in one process-wide LoopState, so they can do so before a
 * loop exists and stay registered after it ends. KeepAwake and Hurry leave flags there that the
 * next Pace reads and clears. Wake may come from another thread, so it touches just the
 * mutex-guarded flag and the atomic hooks pointer.
 */
#include "engine/core/engine_loop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/object_system.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {
namespace {
struct System {
    EngineLoop::SystemId id;
    Phase phase;
    // Shared, so a frame holds a system it runs (which may remove itself) without
    // copying the function and its captures every frame.
    std::shared_ptr<const std::function<void()>> fn;
};
struct LoopState {
    std::vector<System> systems;
    EngineLoop::SystemId nextId = 1;
    int running = 0;  // inside RunSystems: removal only clears the slot
    std::map<std::string, BackendHooks> backends;
    EngineLoop* current = nullptr;
    bool awake = true;  // activity seen this frame
    bool hurry = false;
    std::mutex wakeMutex;
    std::condition_variable wakeUp;
    bool woken = false;
    // Points into backends, a std::map, whose entries stay in place when others are added.
    std::atomic<BackendHooks*> eventHooks{nullptr};  // the running backend's, when it can wait for events
};
LoopState& S() {
    static LoopState s;
    return s;
}

// Walks by index because a system may add another and make the vector reallocate. The count is
// taken per call, so a system added during Input for the Render phase still runs in this frame.
// Slots cleared by RemoveSystem are erased once the outermost call ends, since erasing earlier
// would shift entries the walk has yet to reach.
void RunSystems(Phase phase) {
    auto& s = S();
    ++s.running;
    const std::size_t n = s.systems.size();  // systems added now run from the next frame
    for (std::size_t i = 0; i < n && i < s.systems.size(); ++i) {
        if (s.systems[i].phase != phase || !s.systems[i].fn) continue;
        const auto fn = s.systems[i].fn;  // the system may remove itself
        (*fn)();
    }
    if (--s.running == 0) std::erase_if(s.systems, [](const System& sys) { return !sys.fn; });
}
}  // namespace

EngineLoop::~EngineLoop() { Shutdown(); }

EngineLoop::SystemId EngineLoop::AddSystem(Phase phase, std::function<void()> system) {
    auto& s = S();
    s.systems.push_back({s.nextId, phase, std::make_shared<const std::function<void()>>(std::move(system))});
    return s.nextId++;
}

void EngineLoop::RemoveSystem(SystemId id) {
    auto& s = S();
    for (auto& sys : s.systems) {
        if (sys.id == id) sys.fn = nullptr;
    }
    if (s.running == 0) std::erase_if(s.systems, [](const System& sys) { return !sys.fn; });
}

void EngineLoop::RegisterBackend(const std::string& name, BackendHooks hooks) { S().backends[name] = std::move(hooks); }
bool EngineLoop::HasBackend(const std::string& name) { return S().backends.count(name) != 0; }

Status EngineLoop::Init(const CommandLine& options) {
    if (initialized_) return Status::Fail("the engine is already running");
    if (S().current && S().current != this) return Status::Fail("another engine loop is running");
    Application::SetOptions(options);
    Application::ResetQuit();
    if (options.seed) {
        Random::InitState(*options.seed);
    } else {
        Random::InitState(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    }
    // Headless frames run back to back: Pace returns before its wait when the clock is manual.
    Time::UseManualClock(options.headless);
    Time::SetManualStep(1.f / 60.f);
    Time::Reset();
    Time::SetTimeScale(1);
    Screen::SetSize(options.width, options.height);

    backend_ = options.backend.empty() ? "null" : options.backend;
    if (backend_ != "null" && !HasBackend(backend_)) {
        Log::Warning("The " + backend_ + " backend is not available yet; running without drawing (null backend)");
        backend_ = "null";
    }
    if (backend_ != "null") {
        auto& hooks = S().backends[backend_];
        if (hooks.init) {
            // A backend whose init fails has to undo its own partial work: initialized_ is still
            // false, so Shutdown returns early and does not call its hook.
            Status st = hooks.init(options);
            if (!st) return Status::Fail("the " + backend_ + " backend did not start: " + st.error());
        }
        // Both hooks are needed: with waitForEvent alone, Wake could not end the wait.
        if (hooks.waitForEvent && hooks.wakeFromEvent) S().eventHooks = &hooks;
    }
    frames_ = 0;
    quietFrames_ = 0;
    initialized_ = true;
    S().current = this;
    return Status::Ok();
}

void EngineLoop::Frame() {
    frameStart_ = Time::realtimeSinceStartup();
    Time::BeginFrame();
    ObjectSystem::BeginFrame();
    FrameHooks::RunAll();
    RunSystems(Phase::Input);
    ObjectSystem::StartPending();
    ObjectSystem::UpdateAll();
    detail::RoutineScheduler::Main().Tick();
    ObjectSystem::LateUpdateAll();
    RunSystems(Phase::Animation);
    RunSystems(Phase::Layout);
    RunSystems(Phase::Render);
    RunSystems(Phase::PostRender);
    detail::RoutineScheduler::Main().RunEndOfFrame();
    ObjectSystem::FlushDestroyed();
    SceneManager::ApplyPendingSwitch();  // also closes the frame
    ++frames_;
}

void EngineLoop::KeepAwake() { S().awake = true; }
void EngineLoop::Hurry() {
    S().awake = true;
    S().hurry = true;
}

// Setting woken under the mutex keeps a waiting Pace from missing it between its check and its
// sleep. The flag also stays set when Wake comes mid-frame, so a wait on wakeUp that follows ends
// at once.
void EngineLoop::Wake() {
    auto& s = S();
    {
        std::lock_guard lock(s.wakeMutex);
        s.woken = true;
    }
    s.wakeUp.notify_all();
    if (BackendHooks* hooks = s.eventHooks.load()) hooks->wakeFromEvent();
}

void EngineLoop::Pace() {
    auto& s = S();
    quietFrames_ = s.awake ? 0 : quietFrames_ + 1;
    s.awake = false;
    // Cleared before the early return below, so an old request cannot skip a later frame's wait.
    const bool hurry = std::exchange(s.hurry, false);
    const int fps = Application::targetFrameRate();
    if (Time::IsManualClock() || fps <= 0) return;
    // At 60 fps the budget is about 16.7 ms, so a frame that took 5 ms waits 11.7 ms more. An idle
    // frame waits the longer of that remainder and kIdleTickSeconds: 0.25 s here, but 0.4 s at 2
    // fps with 0.1 s spent.
    const double budget = 1.0 / fps;
    const double spent = Time::realtimeSinceStartup() - frameStart_;
    if (hurry) {
        // no wait
    } else if (quietFrames_ >= kQuietFrames) {
        // Nothing moves: wait for the player (or a finished job) instead of ticking.
        const double wait = std::max(budget - spent, kIdleTickSeconds);
        if (BackendHooks* hooks = s.eventHooks.load()) {
            hooks->waitForEvent(wait);
        } else {
            std::unique_lock lock(s.wakeMutex);
            s.wakeUp.wait_for(lock, std::chrono::duration<double>(wait), [&] { return s.woken; });
        }
    } else if (spent < budget) {
        std::unique_lock lock(s.wakeMutex);
        s.wakeUp.wait_for(lock, std::chrono::duration<double>(budget - spent), [&] { return s.woken; });
    }
    // Uses up the wake-up whichever branch ran; left set, it would end the next timed wait at
    // once.
    std::lock_guard lock(s.wakeMutex);
    s.woken = false;
}

void EngineLoop::Run() {
    const int limit = Application::options().frames;
    while (initialized_ && !Application::IsQuitting()) {
        Frame();
        // Tested before Pace, so the last frame does not wait. The count starts at Init, so frames
        // run by hand before Run are part of it.
        if (limit > 0 && frames_ >= static_cast<std::uint64_t>(limit)) break;
        Pace();
    }
    Shutdown();
}

void EngineLoop::Shutdown() {
    if (!initialized_) return;
    // Cleared first, so a Shutdown called from OnApplicationQuit, or by the destructor after Run,
    // does nothing.
    initialized_ = false;
    ObjectSystem::SendApplicationQuit();
    // Objects go while the backend is still open, so their OnDestroy can use it.
    ObjectSystem::DestroyAll();
    detail::RoutineScheduler::Main().Clear();
    SceneManager::Reset();
    // Cleared before the backend closes, so a later Wake no longer calls into it.
    S().eventHooks = nullptr;
    if (auto it = S().backends.find(backend_); it != S().backends.end() && it->second.shutdown) it->second.shutdown();
    if (S().current == this) S().current = nullptr;
}

void EngineLoop::SendApplicationPause(bool paused) { ObjectSystem::SendApplicationPause(paused); }

EngineLoop* EngineLoop::Current() { return S().current; }

}  // namespace engine
