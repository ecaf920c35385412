#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/result.h"

namespace engine {

// Where a subsystem's per-frame work runs. A frame goes:
//   clock → Input (FrameHooks, then Input systems) → Start of new components →
//   Update → routines whose wait is over → LateUpdate → Animation → Layout →
//   Render → PostRender → EndOfFrame routines → deferred destruction →
//   pending scene switch
enum class Phase { Input, Animation, Layout, Render, PostRender };

// A display backend ("window", "software"); "null" is built in and draws nothing.
struct BackendHooks {
    std::function<Status(const CommandLine&)> init;
    std::function<void()> shutdown;
    // Optional: blocks until an input event arrives or `seconds` pass (idle frames),
    // and makes such a wait return from any thread.
    std::function<void(double seconds)> waitForEvent;
    std::function<void()> wakeFromEvent;
};

class EngineLoop {
public:
    using SystemId = int;

    EngineLoop() = default;
    EngineLoop(const EngineLoop&) = delete;
    EngineLoop& operator=(const EngineLoop&) = delete;
    ~EngineLoop();

    // Subsystems plug in here (from their own init or a static initialiser).
    static SystemId AddSystem(Phase phase, std::function<void()> system);
    static void RemoveSystem(SystemId id);
    static void RegisterBackend(const std::string& name, BackendHooks hooks);
    static bool HasBackend(const std::string& name);

    // Takes the command line: seeds Random, picks the clock (manual when headless,
    // so scripts and dumps are the same on every run) and starts the backend. An
    // unavailable backend falls back to null with a warning.
    Status Init(const CommandLine& options);
    // Exactly one frame, in the order above.
    void Frame();
    // Sleeps what is left of the frame at Application::targetFrameRate (real clock
    // only). A wait ends early when a background job finishes (Wake). After
    // kQuietFrames frames in a row without activity the loop is idle: it sleeps
    // until the next input event or Wake, at most kIdleTickSeconds.
    void Pace();
    // Pace's bookkeeping without its wait (quiet frames, the hurry flag): for a
    // platform whose host paces the frames (the browser's animation frames).
    void CountActivity();
    // Frames until Application::Quit() or the --frames count; then Shutdown().
    void Run();
    // OnApplicationQuit, every object destroyed, routines cleared, backend closed.
    void Shutdown();

    // Window focus changes reach components as OnApplicationPause.
    static void SendApplicationPause(bool paused);

    // Something on screen changed or work is going on this frame (a new frame was
    // drawn, input arrived, a tween runs, a load or download is in flight): the
    // loop keeps its full frame rate. Main thread.
    static void KeepAwake();
    // A background job finished: ends the current frame's wait. Any thread.
    static void Wake();
    // What this frame started only needs the next frame, not time or the disk
    // (a start-up step handed over a frame later): the next frame starts at once.
    static void Hurry();
    // Frames in a row without activity so far.
    std::uint32_t quietFrames() const { return quietFrames_; }
    static constexpr std::uint32_t kQuietFrames = 12;
    static constexpr double kIdleTickSeconds = 0.25;

    static EngineLoop* Current();  // the initialised loop, if any
    bool initialized() const { return initialized_; }
    const std::string& backendName() const { return backend_; }
    std::uint64_t framesRun() const { return frames_; }

private:
    bool initialized_ = false;
    std::string backend_;
    std::uint64_t frames_ = 0;
    double frameStart_ = 0;  // realtime when the current frame began, for pacing
    std::uint32_t quietFrames_ = 0;
};

}  // namespace engine
