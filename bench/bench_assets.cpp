// Loading 250 flag-sized PNGs through the resource store: all at once on the main
// thread against the async path, where the worker threads read (and, for decoders
// that allow it, decode) while frames keep running. The async cases report the
// longest main-thread frame seen while the loads were in flight.
#include <benchmark/benchmark.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/assets/resources.h"
#include "engine/core/frame_hooks.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

constexpr int kFiles = 250;

// Pixels are packed with no row padding, so rgba holds width * height * 4 bytes: 256 x 171 gives
// 175,104.
struct Decoded {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};
// Two types over the same data let one decoder be registered twice, once per thread rule; the
// requested type picks the rule.
struct DecodedOnMain : Decoded {};
struct DecodedAnywhere : Decoded {};

template <class T>
std::shared_ptr<T> DecodePng(const std::vector<unsigned char>& bytes, const std::string&) {
    auto out = std::make_shared<T>();
    int channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds. channels receives the file's own
    // count, so the size below must use 4 instead.
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &out->width,
                                              &out->height, &channels, 4);
    if (!px) return nullptr;
    out->rgba.assign(px, px + static_cast<size_t>(out->width) * out->height * 4);
    stbi_image_free(px);
    return out;
}

// 250 PNGs in a scratch folder: the game's flags (repeated to make up the count)
// when the asset folder has them, otherwise generated stripes.
struct FlagFolder {
    fs::path root;
    FlagFolder() {
        // mkdtemp fills in the X's in place, so it needs a writable string that ends in them.
        std::string pattern = (fs::temp_directory_path() / "geoquiz-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "flags");
        std::vector<fs::path> flags;
        std::error_code ec;
        // With an error code, a missing folder gives an empty loop instead of an exception, and
        // the empty list selects the stripes below.
        for (auto& e : fs::directory_iterator(fs::path(GEOQUIZ_ASSET_DIR) / "flags", ec)) {
            if (e.path().extension() == ".png") flags.push_back(e.path());
        }
        // Directory order is unspecified; sorting gives each numbered file the same flag on every
        // run.
        std::sort(flags.begin(), flags.end());
        for (int i = 0; i < kFiles; ++i) {
            const fs::path target = root / "flags" / ("flag_" + std::to_string(i) + ".png");
            if (!flags.empty()) {
                // The index wraps round: with 200 flags, file 200 copies flag 0 again.
                fs::copy_file(flags[static_cast<size_t>(i) % flags.size()], target, ec);
            } else {
                const int w = 256, h = 171;
                std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
                // y * 3 / h splits the height into three bands of 57 rows, each lifting one
                // channel. In file 31, row 60 lies in band 1, so green is 221 and the others 31.
                // The shift by i % 30 keeps values at or below 249, inside a byte.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        for (int c = 0; c < 3; ++c)
                            px[(static_cast<size_t>(y) * w + x) * 3 + c] =
                                static_cast<unsigned char>((y * 3 / h == c ? 220 : 30) + i % 30);
                stbi_write_png(target.c_str(), w, h, 3, px.data(), w * 3);
            }
        }
        Resources::SetRoots({root.string()});
        Resources::RegisterType<DecodedOnMain>({"png"}, &DecodePng<DecodedOnMain>, engine::DecodeThread::MainThread);
        Resources::RegisterType<DecodedAnywhere>({"png"}, &DecodePng<DecodedAnywhere>,
                                                 engine::DecodeThread::AnyThread);
    }
    ~FlagFolder() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Built on the first call, outside the timed loops, and shared by the benchmarks here; the folder
// goes when the program exits.
FlagFolder& Folder() {
    static FlagFolder folder;
    return folder;
}

std::string FlagPath(int i) { return "flags/flag_" + std::to_string(i); }

void BM_Load250Sync(benchmark::State& state) {
    Folder();
    for (auto _ : state) {
        Resources::ClearCache();
        std::vector<std::shared_ptr<DecodedOnMain>> loaded;
        loaded.reserve(kFiles);
        for (int i = 0; i < kFiles; ++i) loaded.push_back(Resources::Load<DecodedOnMain>(FlagPath(i)));
        if (!loaded.back()) state.SkipWithError("a flag did not load");
        benchmark::DoNotOptimize(loaded.data());
    }
    // Loading everything at once is one main-thread frame.
    state.counters["files"] = kFiles;
}

template <class T>
void BM_Load250Async(benchmark::State& state) {
    Folder();
    double longestFrameMs = 0, frames = 0;
    for (auto _ : state) {
        Resources::ClearCache();
        std::vector<engine::AsyncOp<std::shared_ptr<T>>> ops;
        ops.reserve(kFiles);
        for (int i = 0; i < kFiles; ++i) ops.push_back(Resources::LoadAsync<T>(FlagPath(i)));
        // The last request finishing says nothing about the earlier ones, so the loop also waits
        // until no load is pending.
        while (!ops.back().IsDone() || Resources::PendingAsync() > 0) {
            const auto start = std::chrono::steady_clock::now();
            // The clock covers the hooks alone: the sleep below counts towards the benchmark's
            // time but not towards longestFrameMs.
            engine::FrameHooks::RunAll();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            longestFrameMs = std::max(longestFrameMs, ms);
            ++frames;
            // The rest of a frame (update, render) happens elsewhere; let the workers run.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!ops.back().Result()) state.SkipWithError("a flag did not load");
    }
    state.counters["longest_frame_ms"] = benchmark::Counter(longestFrameMs);
    // The maximum spans the whole run, but frames are averaged: 600 frames over 3 iterations
    // report 200.
    state.counters["frames"] = benchmark::Counter(frames / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_Load250Sync)->Unit(benchmark::kMillisecond);
// The main thread sleeps between frames while workers load, so wall time is the measure; its CPU
// time would miss most of the wait.
BENCHMARK_TEMPLATE(BM_Load250Async, DecodedOnMain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Load250Async, DecodedAnywhere)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
