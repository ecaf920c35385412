// The real menu scene on the software backend: cold start until the home screen
// takes taps, then a frame of the home screen and a frame of a question.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "menus/category_selection.h"
#include "engine/render/display.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/layout_group.h"
#include "engine/assets/resources.h"
#include "engine/json/record.h"
#include "engine/storage/files.h"
#include "loading/loading_settings.h"
#include "bench_server.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path FreshDataDir() {
    const fs::path dir = fs::temp_directory_path() / ("geoquiz_bench_menus_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

engine::testing::Harness::Options SoftwareOptions(const fs::path& data) {
    engine::testing::Harness::Options o;
    o.backend = "software";
    o.dataDir = data.string();
    return o;
}

// Interactive: the data is ready, both loading covers are gone, a region takes a tap.
bool HomeInteractive(engine::testing::Harness& h) {
    auto* gc = quiz::GameController::Instance();
    if (!gc || !gc->IsDataReady() || !gc->LoadingScreenClosed()) return false;
    auto* cover = h.Find("#main_canvas/MyLoadScreen");
    return cover && !cover->activeSelf() && h.Usable(h.Find("#main_canvas/HomeScreen/Region_europe"));
}

// A first start opens with the privacy notice (the language popup follows its
// answers): the first popup that takes a tap.
bool FirstPopupInteractive(engine::testing::Harness& h) {
    auto* cover = h.Find("#main_canvas/MyLoadScreen");
    return cover && !cover->activeSelf() &&
           h.Usable(h.Find("#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content/"
                           "GdprConfirmPopup/Confirm"));
}

// Starts the game (with its language chosen unless `firstStart`); returns the
// frames it took until the home screen (or the first popup) takes a tap.
int ColdStart(engine::testing::Harness& h, double& ms, bool firstStart = false) {
    if (!firstStart) {
        // What a first start leaves: the language chosen, the privacy notice confirmed and the ad question answered.
        engine::PlayerPrefs::SetInt("lang_chosen", 1);
        engine::PlayerPrefs::SetString("language", "english");
        engine::PlayerPrefs::SetInt("confirmed", 1);
        engine::PlayerPrefs::SetInt("gdpr", 1);
    }
    const auto t0 = std::chrono::steady_clock::now();
    h.LoadScene(0);
    int frames = 0;
    while (!(firstStart ? FirstPopupInteractive(h) : HomeInteractive(h)) && frames < 3000) {
        h.StepFrames(1);
        ++frames;
    }
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return frames;
}

void TearDown() {
    engine::SceneManager::Reset();
    engine::PlayerPrefs::Close();
}

// Arg 1: a first start, until the first popup (the privacy notice) takes a tap.
void BM_ColdStartToHome(benchmark::State& state) {
    engine::Log::SetPrintEnabled(false);
    int frames = 0;
    double total = 0;
    for (auto _ : state) {
        const fs::path data = FreshDataDir();
        {
            engine::testing::Harness h(SoftwareOptions(data));
            double ms = 0;
            frames = ColdStart(h, ms, state.range(0) != 0);
            total += ms;
        }
        TearDown();
        fs::remove_all(data);
    }
    state.counters["frames"] = frames;
    state.counters["wall_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ColdStartToHome)->Arg(0)->Arg(1)->ArgName("first")->Iterations(3)->Unit(benchmark::kMillisecond);

// A first start with the content on a loopback web server (empty downloads
// folder), until the first popup takes a tap.
void BM_FirstStartRemote(benchmark::State& state) {
    engine::Log::SetPrintEnabled(false);
    const fs::path tree = fs::temp_directory_path() / ("geoquiz_bench_tree_" + std::to_string(::getpid()));
    const std::string cmd = "python3 " + std::string(GEOQUIZ_ASSET_DIR) + "/../tools/build_server_tree.py " +
                            tree.string() + " > /dev/null";
    if (std::system(cmd.c_str()) != 0) {
        state.SkipWithError("content tool failed");
        return;
    }
    Server server(tree.string());
    const fs::path root = fs::temp_directory_path() / ("geoquiz_bench_root_" + std::to_string(::getpid()));
    auto text = engine::Files::ReadAllText(std::string(GEOQUIZ_ASSET_DIR) + "/details/settings/Loading.json");
    auto settings = quiz::LoadingSettings::FromJson(*text);
    settings->isContentStoredOnWebServer = true;
    settings->httpStorageUrl = "http://127.0.0.1:" + std::to_string(server.port);
    settings->checkInternetConnectionUrl = settings->httpStorageUrl + "/Downloads/index.html";
    fs::create_directories(root / "details" / "settings");
    std::ofstream(root / "details" / "settings" / "Loading.json") << engine::json::ToJson(*settings);
    engine::Resources::SetRoots({root.string(), GEOQUIZ_ASSET_DIR});
    int frames = 0;
    double total = 0;
    for (auto _ : state) {
        const fs::path data = FreshDataDir();
        engine::Resources::ClearCache();
        {
            engine::testing::Harness h(SoftwareOptions(data));
            double ms = 0;
            frames = ColdStart(h, ms, true);
            total += ms;
        }
        TearDown();
        fs::remove_all(data);
    }
    engine::Resources::ResetRoots();
    state.counters["frames"] = frames;
    state.counters["wall_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    fs::remove_all(root);
    fs::remove_all(tree);
}
BENCHMARK(BM_FirstStartRemote)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_HomeScreenFrame(benchmark::State& state) {
    engine::Log::SetPrintEnabled(false);
    const fs::path data = FreshDataDir();
    {
        engine::testing::Harness h(SoftwareOptions(data));
        double ms = 0;
        ColdStart(h, ms);
        h.Step(1.f);
        const std::uint64_t passes = engine::LayoutRebuilder::PassCount();
        for (auto _ : state) h.StepFrames(1);
        // Root canvases laid out per frame: 0 when nothing on the screen changes.
        state.counters["layout_passes"] = benchmark::Counter(
            static_cast<double>(engine::LayoutRebuilder::PassCount() - passes) / static_cast<double>(state.iterations()));
    }
    TearDown();
    fs::remove_all(data);
}
BENCHMARK(BM_HomeScreenFrame)->Unit(benchmark::kMillisecond);

// Drawing the home screen once more at 540 x 960, as a frame that must be drawn
// does: collect the draw list and render it on the software backend.
void BM_HomeScreenDraw(benchmark::State& state) {
    engine::Log::SetPrintEnabled(false);
    const fs::path data = FreshDataDir();
    {
        engine::testing::Harness h(SoftwareOptions(data));
        double ms = 0;
        ColdStart(h, ms);
        h.Step(1.f);
        engine::Renderer* r = engine::Display::renderer();
        engine::DrawList list;
        for (auto _ : state) {
            r->Clear(engine::Color::Black());
            list.Clear();
            engine::BuildFrame(list);
            r->Draw(list);
            benchmark::DoNotOptimize(list.size());
        }
    }
    TearDown();
    fs::remove_all(data);
}
BENCHMARK(BM_HomeScreenDraw)->Unit(benchmark::kMillisecond);

void BM_QuestionFrame(benchmark::State& state) {
    engine::Log::SetPrintEnabled(false);
    const fs::path data = FreshDataDir();
    {
        engine::testing::Harness h(SoftwareOptions(data));
        double ms = 0;
        ColdStart(h, ms);
        auto* gc = quiz::GameController::Instance();
        for (const auto& c : gc ? gc->Categories() : std::vector<quiz::Category>{})
            if (c.folderName == "europe_Flag") quiz::CategorySelection::OpenCategory(c);
        h.StepUntil([&h] { return h.Interactable(h.Find("#main_canvas/AnswerBox/Answer0")).value_or(false); }, 10.f);
        h.Step(1.f);
        const std::uint64_t passes = engine::LayoutRebuilder::PassCount();
        for (auto _ : state) h.StepFrames(1);
        // Root canvases laid out per frame: 0 when nothing on the screen changes.
        state.counters["layout_passes"] = benchmark::Counter(
            static_cast<double>(engine::LayoutRebuilder::PassCount() - passes) / static_cast<double>(state.iterations()));
    }
    TearDown();
    fs::remove_all(data);
}
BENCHMARK(BM_QuestionFrame)->Unit(benchmark::kMillisecond);

}  // namespace
