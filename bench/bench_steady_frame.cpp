// A steady frame of the game scene on the software backend at 540 x 960: a Flag
// and a Map question with the tutorial arrow bobbing over them, nothing else
// moving. Besides the time, each reports the heap allocations of one frame
// (allocs_per_frame, counted by this program's operator new): a frame much
// like the one before should allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench_game.h"
#include "core/localization_item_type.h"
#include "engine/core/scene_manager.h"
#include "engine/render/display.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "play/education.h"
#include "play/level_state_controller.h"
#include "play/play_session.h"

namespace {
// Constant-initialised, so it is valid even for allocations made by other static initialisers
// before main. It counts for the whole process and is never reset, so readers must take
// differences.
std::atomic<std::uint64_t> allocations{0};
}  // namespace

// Replaces the global operator new for the whole program, engine and benchmark library included.
// Relaxed order is enough because the count guards no other data. A zero-byte request asks for one
// byte, since malloc(0) may return null and would then be reported as bad_alloc.
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting, so an array allocation counts once.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    // aligned_alloc wants a size that is a multiple of the alignment, so n is rounded up: 100
    // bytes at alignment 64 become 128.
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
// Both malloc and aligned_alloc memory is released with free, so each delete form below can do the
// same. Frees are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using quiz::LevelStateController;

engine::testing::Harness::Options Options() {
    engine::testing::Harness::Options o;
    o.backend = "software";
    o.width = 540;
    o.height = 960;
    return o;
}

void SteadyFrame(benchmark::State& state, const std::string& key) {
    engine::testing::Harness h(Options());
    quiz::GameController* gc = InstallBenchGame(h, "/tmp/geoquiz_bench_steady_saves.json", true);
    quiz::Category c;
    c.folderName = c.name = key;
    // The part after the underscore: "europe_Flag" gives "Flag". Without an underscore, npos + 1
    // wraps to 0 and the whole key is used.
    c.localizedName = key.substr(key.find('_') + 1);
    c.sortingIndex = 1;
    for (int i = 1; i <= 3; ++i) {
        quiz::Level l;
        l.index = i;
        l.wrongAnswers = {"a", "b", "c"};
        c.Levels.push_back(l);
    }
    c.currentLevel = c.Levels.front();
    gc->CurrentCategory = c;
    engine::PlayerPrefs::SetString("cat_name", key);
    h.LoadScene(1);
    h.Step(2.f);
    quiz::Education::TryToEducate(quiz::LocalizationItemType::education_hints, h.Find("GameCanvas/TopBar/Hints"));
    h.Step(3.f);  // the prompt is up and its bubble has come in
    auto* prompts = quiz::PlaySession::OnScreen() ? quiz::PlaySession::OnScreen()->parts.educ.As<quiz::Education>().get() : nullptr;
    if (!prompts || !prompts->shownArrow()) {
        state.SkipWithError("the tutorial arrow did not show");
        return;
    }
    // Run before the baselines are read, so allocations made in these frames stay out of the
    // result.
    h.StepFrames(30);
    const std::uint64_t drawn = engine::Display::framesRendered();
    const std::uint64_t before = allocations.load();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        h.StepFrames(1);
        ++frames;
    }
    // An average over the timed frames: 600 allocations in 300 frames report 2, so a rare
    // allocation shows as a small fraction.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    // Rendered frames per stepped frame: 150 rendered in 300 steps give 0.5.
    state.counters["drawn_share"] = static_cast<double>(engine::Display::framesRendered() - drawn) / static_cast<double>(frames);
    engine::SceneManager::Reset();
    h.StepFrames(1);
    engine::PlayerPrefs::Close();
}

void BM_SteadyFlagFrame(benchmark::State& state) { SteadyFrame(state, "europe_Flag"); }
void BM_SteadyMapFrame(benchmark::State& state) { SteadyFrame(state, "europe_Map"); }
BENCHMARK(BM_SteadyFlagFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
