// The learn tab: the longest frame while it opens (the tab's click, the frame
// that sets up its pages and cards, and the next half second while the flags
// arrive), and the longest frame while the page of all regions is scrolled
// from top to bottom, next to the longest frame of the page standing still.
// BM_LearnTabFrames/0 draws at 1080 x 1920 and /1 at 540 x 960 (software
// backend); /2 only runs the logic (null backend), which is what the learn
// screen itself costs a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "core/game_controller.h"
#include "engine/core/engine_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "menus/learn_controller.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double FrameMs(engine::testing::Harness& h) {
    const auto t0 = Clock::now();
    h.StepFrames(1);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_LearnTabFrames(benchmark::State& state) {
    engine::Log::SetPrintEnabled(false);
    double buildMax = 0, scrollMax = 0, buildFrames = 0, idleMax = 0;
    for (auto _ : state) {
        const fs::path data = fs::temp_directory_path() / ("geoquiz_bench_learn_" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        {
            engine::testing::Harness::Options o;
            o.backend = state.range(0) == 2 ? "null" : "software";
            o.width = state.range(0) == 0 ? 1080 : 540;
            o.height = state.range(0) == 0 ? 1920 : 960;
            o.dataDir = data.string();
            engine::testing::Harness h(o);
            engine::PlayerPrefs::SetInt("lang_chosen", 1);
            engine::PlayerPrefs::SetString("language", "english");
            h.LoadScene(0);
            h.StepUntil(
                [&] {
                    auto* gc = quiz::GameController::Instance();
                    auto* cover = h.Find("#main_canvas/MyLoadScreen");
                    return gc && gc->IsDataReady() && gc->LoadingScreenClosed() && cover && !cover->activeSelf();
                },
                30);
            h.Step(0.5f);
            auto* learn = h.Find("#main_canvas/LearnScreen")->GetComponent<quiz::LearnController>();
            // The tab's click as a tap's release would run it, then every frame
            // until the pages are complete (the first one starts the screen).
            const auto t0 = Clock::now();
            h.Find("#main_canvas/TabBar/LearnTab")->GetComponent<engine::Button>()->onClick.Invoke();
            h.StepFrames(1);
            buildMax = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            buildFrames = 1;
            // Then half a second while the first flags arrive from the decoding threads.
            for (; buildFrames < 30; ++buildFrames) buildMax = std::max(buildMax, FrameMs(h));
            if (!learn->Built()) state.SkipWithError("the learn screen did not start");
            // The same page standing still: what drawing alone costs.
            for (int i = 0; i < 60; ++i) idleMax = std::max(idleMax, FrameMs(h));
            auto* scroll = h.Find("#main_canvas/LearnScreen/Pages/Page0")->GetComponent<engine::ScrollRect>();
            // About a screen a second, top to bottom.
            for (int i = 0; i <= 600; ++i) {
                scroll->SetVerticalNormalizedPosition(1.f - i / 600.f);
                scrollMax = std::max(scrollMax, FrameMs(h));
            }
        }
        engine::SceneManager::Reset();
        engine::PlayerPrefs::Close();
        fs::remove_all(data);
    }
    state.counters["open_max_ms"] = buildMax;
    state.counters["scroll_max_ms"] = scrollMax;
    state.counters["still_max_ms"] = idleMax;
}
BENCHMARK(BM_LearnTabFrames)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
