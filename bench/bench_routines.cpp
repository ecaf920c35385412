// Per-frame cost of many routines waiting on timers: the scheduler's Tick with
// 1,000 routines each looping on WaitForSeconds, and the whole engine frame with
// the same routines owned by components.
#include <benchmark/benchmark.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"

namespace {

engine::Routine Ticker(float period, long long* fired) {
    for (;;) {
        co_await engine::WaitForSeconds(period);
        ++*fired;
    }
}

void BM_SchedulerTick1000Timers(benchmark::State& state) {
    engine::Time::UseManualClock(true);
    engine::Time::SetManualStep(1.f / 60.f);
    engine::Time::Reset();
    engine::detail::RoutineScheduler sched;
    long long fired = 0;
    // Spread periods so a few routines resume every frame, as in a real scene.
    for (int i = 0; i < 1000; ++i) sched.Start(Ticker(0.5f + 0.01f * static_cast<float>(i % 100), &fired));
    for (auto _ : state) {
        engine::Time::BeginFrame();
        sched.Tick();
        sched.RunEndOfFrame();
    }
    state.counters["resumes/frame"] = benchmark::Counter(static_cast<double>(fired) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SchedulerTick1000Timers);

class TimerOwner : public engine::Component {
public:
    long long* fired = nullptr;
    float period = 1.f;
    void Start() override { StartRoutine(Ticker(period, fired)); }
};

void BM_EngineFrame1000RoutineOwners(benchmark::State& state) {
    engine::testing::Harness h;
    long long fired = 0;
    auto* root = engine::GameObject::Create("Root");
    for (int i = 0; i < 1000; ++i) {
        auto* c = engine::GameObject::Create("Owner", root)->AddComponent<TimerOwner>();
        c->fired = &fired;
        c->period = 0.5f + 0.01f * static_cast<float>(i % 100);
    }
    h.StepFrames(1);
    for (auto _ : state) h.StepFrames(1);
}
BENCHMARK(BM_EngineFrame1000RoutineOwners);

}  // namespace
