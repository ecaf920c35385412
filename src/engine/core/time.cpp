/*
 * Keeps one process-wide clock state that BeginFrame moves forward and the getters read, so their
 * values hold still until the next frame. The exception is realtimeSinceStartup, which with the
 * real clock measures at the moment of the call. Real and manual steps then share the same cap,
 * scaling and accumulation.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {
using Clock = std::chrono::steady_clock;

struct State {
    Clock::time_point start = Clock::now();
    // Initialised from start, so it has to stay declared after it.
    Clock::time_point lastFrame = start;
    bool started = false;
    bool manual = false;
    float manualStep = 1.f / 60.f;
    double manualRealtime = 0;
    float scale = 1;
    float delta = 0;
    float unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    std::uint64_t frame = 0;
};
State& S() {
    static State s;
    return s;
}
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
}  // namespace

float Time::deltaTime() { return S().delta; }
float Time::unscaledDeltaTime() { return S().unscaledDelta; }
double Time::time() { return S().time; }
double Time::unscaledTime() { return S().unscaledTime; }
double Time::realtimeSinceStartup() {
    auto& s = S();
    return s.manual ? s.manualRealtime : Seconds(Clock::now() - s.start);
}
std::uint64_t Time::frameCount() { return S().frame; }
float Time::timeScale() { return S().scale; }
void Time::SetTimeScale(float scale) { S().scale = std::max(0.f, scale); }

void Time::UseManualClock(bool manual) { S().manual = manual; }
bool Time::IsManualClock() { return S().manual; }
void Time::SetManualStep(float seconds) { S().manualStep = std::max(0.f, seconds); }
float Time::manualStep() { return S().manualStep; }

void Time::BeginFrame() {
    auto& s = S();
    float dt = 0;
    const auto now = Clock::now();
    if (s.manual) {
        dt = s.manualStep;
        // Takes the step before the cap: a manual step of 0.5 adds 0.5 here but only 1/3 to
        // unscaledTime.
        s.manualRealtime += dt;
    } else if (s.started) {
        dt = static_cast<float>(Seconds(now - s.lastFrame));
    }
    // The first real frame has no previous frame to measure against.
    s.started = true;
    // Updated in manual mode too, so a switch back to the real clock measures one frame and not
    // the whole manual stretch.
    s.lastFrame = now;
    // The cap comes before the scale: a 1 s stall at scale 2 gives unscaledDelta 1/3 and delta
    // 2/3.
    dt = std::min(dt, kMaximumDeltaTime);
    s.unscaledDelta = dt;
    s.delta = dt * s.scale;
    s.unscaledTime += dt;
    s.time += s.delta;
    ++s.frame;
}

void Time::Reset() {
    auto& s = S();
    const bool manual = s.manual;
    const float step = s.manualStep;
    // A fresh State reads the clock again for start and lastFrame; the clock mode and step are
    // carried across by hand.
    s = State{};
    s.manual = manual;
    s.manualStep = step;
}

}  // namespace engine
