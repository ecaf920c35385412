// A 10 MB download from a loopback server while frames keep running: how long the
// per-frame poll takes (the main thread's share) and how long the whole transfer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench_server.h"
#include "engine/core/frame_hooks.h"
#include "engine/net/web_request.h"

namespace {

namespace fs = std::filesystem;
using engine::WebRequest;

// A temporary folder holding one 10 MB file, removed afterwards.
struct BigFile {
    fs::path root;
    BigFile() {
        std::string pattern = (fs::temp_directory_path() / "geoquiz-netbench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        std::ofstream(root / "big.bin", std::ios::binary) << std::string(10 * 1024 * 1024, 'q');
    }
    ~BigFile() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void BM_Download10MBWhileFramesRun(benchmark::State& state) {
    BigFile file;
    Server server(file.root.string(), "/big.bin");
    if (!server.ready) {
        state.SkipWithError("loopback server did not start");
        return;
    }
    double longestPollMs = 0, polls = 0, pollMsTotal = 0;
    for (auto _ : state) {
        auto op = WebRequest::Get(server.Url("/big.bin"));
        while (!op.IsDone()) {
            const auto start = std::chrono::steady_clock::now();
            engine::FrameHooks::RunAll();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            longestPollMs = std::max(longestPollMs, ms);
            pollMsTotal += ms;
            ++polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the rest of the frame
        }
        if (!op.Result().ok || op.Result().body.size() != 10u * 1024 * 1024) state.SkipWithError("download failed");
    }
    state.counters["longest_poll_ms"] = longestPollMs;
    state.counters["mean_poll_ms"] = polls > 0 ? pollMsTotal / polls : 0;
    state.counters["frames"] = polls / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Download10MBWhileFramesRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
