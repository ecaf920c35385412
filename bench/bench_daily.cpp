// What the home card pays to know a day's questions: the schedule replays its
// cycles from the version's first day, so a later day costs more. Day 3 is
// today's kind of number; day 3650 is ten years on.
#include <benchmark/benchmark.h>

#include "core/daily_schedule.h"

namespace {

void BM_DailyScheduleDay(benchmark::State& state) {
    const quiz::DailySchedule& schedule = quiz::DailySchedule::Shipped();
    const int day = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(schedule.Day(day));
}
BENCHMARK(BM_DailyScheduleDay)->Arg(3)->Arg(365)->Arg(3650)->Unit(benchmark::kMicrosecond);

void BM_DailyPractice(benchmark::State& state) {
    const quiz::DailySchedule& schedule = quiz::DailySchedule::Shipped();
    std::uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(schedule.Practice(3, seed++));
}
BENCHMARK(BM_DailyPractice)->Unit(benchmark::kMicrosecond);

}  // namespace
