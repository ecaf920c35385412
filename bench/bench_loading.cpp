// Start-up from the controller's Initialize to IsDataReady: with the built-in
// content, and from a loopback content server with an empty (cold) and a filled
// (warm) downloads folder. Counters: frames of the start and wall milliseconds.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "core/game_settings.h"
#include "engine/assets/content_bundle.h"
#include "engine/assets/resources.h"
#include "core/game_controller.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/json/record.h"
#include "loading/game_startup.h"
#include "loading/loading_settings.h"
#include "loading/localization_data.h"
#include "engine/net/web_request.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "bench_server.h"

namespace {

namespace fs = std::filesystem;

// The smallest scene the start can run in here: a canvas tagged main_canvas and the controller
// that RunStart polls.
const char* kMenuScene = R"({"roots": [
  {"name": "Canvas", "tag": "main_canvas", "components": [{"type": "Canvas"}]},
  {"name": "GameController", "components": [{"type": "GameController"}]}]})";

// The random suffix keeps folders of repeated or parallel runs apart. The caller removes the
// folder.
fs::path Scratch(const std::string& what) {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("geoquiz_bench_" + what + "_" + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

// One start; returns frames, adds wall time to `ms`.
int RunStart(const fs::path& assetsRoot, const fs::path& data, double& ms) {
    engine::DataFolder::SetPath(data.string());
    engine::PlayerPrefs::Open((data / "prefs.db").string());
    quiz::GameStartup::SetSavesPath((data / "saves.json").string());
    // The scratch root comes ahead of the shipped assets. RemoteStart puts its altered
    // Loading.json there; for a local start the folder is empty.
    engine::Resources::SetRoots({assetsRoot.string(), GEOQUIZ_ASSET_DIR});
    // Assets kept from the previous start would make this one look faster.
    engine::Resources::ClearCache();
    engine::Prefab::SetLoader([](const std::string& path) -> std::optional<std::string> {
        // Only the bench scene comes from memory; other prefab paths are read from the shipped
        // assets, with nullopt for a file that cannot be read.
        if (path == "scenes/bench_menu") return std::string(kMenuScene);
        auto text = engine::Files::ReadAllText(std::string(GEOQUIZ_ASSET_DIR) + "/" + path + ".json");
        if (!text) return std::nullopt;
        return *text;
    });
    int frames = 0;
    {
        engine::testing::Harness::Options o;
        o.backend = "software";
        o.dataDir = data.string();
        engine::testing::Harness h(o);
        engine::SceneManager::SetSceneList({{"_MenuScene", "scenes/bench_menu"}});
        // The clock starts after the harness is built, so wall_ms leaves out set-up and teardown,
        // which the benchmark's own time includes.
        const auto t0 = std::chrono::steady_clock::now();
        h.LoadScene(0);
        const auto limit = t0 + std::chrono::seconds(30);
        // Readiness is tested before each step, so frames counts only the steps that were needed.
        // A start that is not ready after 30 seconds ends the loop as well, and its time is added
        // like the others.
        while (std::chrono::steady_clock::now() < limit) {
            auto* c = quiz::GameController::Instance();
            if (c && c->IsDataReady()) break;
            h.StepFrames(1);
            ++frames;
        }
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // The harness has been destroyed by the closing brace above. What outlives it is cleared here,
    // so that the next start in this process begins from nothing but its data folder.
    engine::ContentBundle::UnloadAll(true);
    engine::SceneManager::Reset();
    engine::PlayerPrefs::Close();
    return frames;
}

// ms is a sum over the iterations and is averaged here: 2,000 ms over 5 starts reports 400. frames
// is the count of the last start only.
void Report(benchmark::State& state, int frames, double ms) {
    state.counters["frames"] = frames;
    state.counters["wall_ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
}

void BM_StartupLocal(benchmark::State& state) {
    engine::Log::SetPrintEnabled(false);
    const fs::path assetsRoot = Scratch("assets");
    int frames = 0;
    double ms = 0;
    for (auto _ : state) {
        // A new data folder for each iteration means no start finds the saves or preferences of
        // the one before.
        const fs::path data = Scratch("data");
        frames = RunStart(assetsRoot, data, ms);
        fs::remove_all(data);
    }
    Report(state, frames, ms);
    fs::remove_all(assetsRoot);
}

void RemoteStart(benchmark::State& state, bool warm) {
    engine::Log::SetPrintEnabled(false);
    const fs::path tree = Scratch("tree");
    const std::string cmd = "python3 " + std::string(GEOQUIZ_ASSET_DIR) + "/../tools/build_server_tree.py " +
                            tree.string() + " --max-levels 2 > /dev/null";
    if (std::system(cmd.c_str()) != 0) {
        state.SkipWithError("content tool failed");
        return;
    }
    // The server has to live until the last start is over, and its port is known only once it is
    // constructed, so the settings are written after it.
    Server server(tree.string());
    const fs::path assetsRoot = Scratch("assets");
    auto text = engine::Files::ReadAllText(std::string(GEOQUIZ_ASSET_DIR) + "/details/settings/Loading.json");
    auto settings = quiz::LoadingSettings::FromJson(*text);
    settings->isContentStoredOnWebServer = true;
    settings->httpStorageUrl = "http://127.0.0.1:" + std::to_string(server.port);
    settings->checkInternetConnectionUrl = settings->httpStorageUrl + "/Downloads/index.html";
    fs::create_directories(assetsRoot / "details" / "settings");
    // The temporary stream is flushed and closed at the end of this statement, before the first
    // start reads the file.
    std::ofstream(assetsRoot / "details" / "settings" / "Loading.json") << engine::json::ToJson(*settings);

    const fs::path warmData = Scratch("warm");
    double ignored = 0;
    // One unmeasured start fills the downloads folder; its time goes into a variable that is not
    // reported.
    if (warm) RunStart(assetsRoot, warmData, ignored);
    int frames = 0;
    double ms = 0;
    for (auto _ : state) {
        // Warm starts share the filled folder and must not remove it between iterations, while
        // each cold start gets an empty one and drops it afterwards.
        const fs::path data = warm ? warmData : Scratch("cold");
        frames = RunStart(assetsRoot, data, ms);
        if (!warm) fs::remove_all(data);
    }
    Report(state, frames, ms);
    fs::remove_all(warmData);
    fs::remove_all(assetsRoot);
    fs::remove_all(tree);
}

void BM_StartupRemoteCold(benchmark::State& state) { RemoteStart(state, false); }
void BM_StartupRemoteWarm(benchmark::State& state) { RemoteStart(state, true); }

// A fixed count of 5 also spares the library's trial runs for finding one, each of which would
// repeat the set-up around the loop.
BENCHMARK(BM_StartupLocal)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupRemoteCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupRemoteWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

// One language's content file (the largest JSON the start reads): parsed into the
// document tree only, and parsed and read into the content records.
void BM_ContentJson(benchmark::State& state) {
    std::ifstream in(std::string(GEOQUIZ_ASSET_DIR) + "/details/localizations/english.json", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. The text is read once, so the loop times parsing without disk access.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool records = state.range(0) != 0;
    for (auto _ : state) {
        if (records) {
            auto data = quiz::LocalizationData::FromJson(text);
            benchmark::DoNotOptimize(data);
        } else {
            auto tree = engine::json::Parse(text);
            benchmark::DoNotOptimize(tree);
        }
    }
    state.counters["KiB"] = static_cast<double>(text.size()) / 1024.0;
}
// Argument 0 builds the tree only and 1 fills the records; the gap between them shows what the
// records add.
BENCHMARK(BM_ContentJson)->Arg(0)->Arg(1)->ArgName("records")->Unit(benchmark::kMillisecond);

}  // namespace
