#pragma once
#include <cstdint>

namespace engine {

// The frame clock. Sampled once at the start of each frame, so everything that
// runs in a frame sees the same values. In tests the clock is manual: each frame
// advances by a fixed step set here (the harness sets it), never by wall time.
class Time {
public:
    // Seconds of the last frame, scaled by timeScale (and capped, so a long stall
    // does not make everything jump).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled and unscaled seconds since the first frame, as of this frame.
    static double time();
    static double unscaledTime();
    // Wall seconds since start-up; with the manual clock it follows the steps.
    static double realtimeSinceStartup();
    static std::uint64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values count as 0

    static void UseManualClock(bool manual);
    static bool IsManualClock();
    static void SetManualStep(float seconds);
    static float manualStep();
    // Longest frame the clock reports; longer frames are cut to it.
    static constexpr float kMaximumDeltaTime = 1.f / 3.f;

    // Engine loop: samples the clock for a new frame.
    static void BeginFrame();
    // Back to frame 0, scale 1, real clock restarted (tests, engine init).
    static void Reset();
};

}  // namespace engine
