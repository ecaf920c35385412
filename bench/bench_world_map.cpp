// The world map asset: reading it (from memory and through the resource store),
// the memory the loaded map holds, and a tap's hit-test over the whole map
// (points spread over the world view and over Europe, the densest region).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <random>
#include <vector>

#include "content/world_map.h"
#include "engine/assets/asset_file.h"
#include "engine/assets/resources.h"

namespace {

std::vector<unsigned char> AssetBytes() {
    const auto bytes = engine::ReadAssetFile(std::string(GEOQUIZ_ASSET_DIR) + "/maps/world.bin");
    return bytes ? *bytes : std::vector<unsigned char>();
}

void BM_WorldMapFromBytes(benchmark::State& state) {
    const auto bytes = AssetBytes();
    if (bytes.empty()) return state.SkipWithError("assets/maps/world.bin is missing");
    for (auto _ : state) benchmark::DoNotOptimize(quiz::WorldMap::FromBytes(bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WorldMapFromBytes)->Unit(benchmark::kMillisecond);

// Read from disk and decoded, as the game's first Load does (nothing holds the
// previous map, so each round reads the file anew).
void BM_WorldMapLoad(benchmark::State& state) {
    engine::Resources::SetRoots({GEOQUIZ_ASSET_DIR});
    for (auto _ : state) benchmark::DoNotOptimize(quiz::WorldMap::Load());
    engine::Resources::ResetRoots();
}
BENCHMARK(BM_WorldMapLoad)->Unit(benchmark::kMillisecond);

// Heap the loaded map keeps, measured by the allocator.
void BM_WorldMapMemory(benchmark::State& state) {
    const auto bytes = AssetBytes();
    if (bytes.empty()) return state.SkipWithError("assets/maps/world.bin is missing");
    double held = 0;
    for (auto _ : state) {
        const auto before = mallinfo2().uordblks;
        auto map = quiz::WorldMap::FromBytes(bytes);
        held = static_cast<double>(mallinfo2().uordblks - before);
        benchmark::DoNotOptimize(map);
    }
    state.counters["heap_bytes"] = held;
}
BENCHMARK(BM_WorldMapMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

void HitTest(benchmark::State& state, const char* region) {
    const auto bytes = AssetBytes();
    const auto map = quiz::WorldMap::FromBytes(bytes);
    if (!map) return state.SkipWithError("assets/maps/world.bin did not load");
    const engine::Rect view = map->RegionView(region);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(view.xMin(), view.xMax()), y(view.yMin(), view.yMax());
    std::vector<engine::Vec2> taps(1024);
    for (auto& p : taps) p = {x(rng), y(rng)};
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        // A ring and a finger's tolerance as on the "find it" map fitted to the view.
        const auto* hit = map->HitTest(taps[i++ & 1023], view.width / 100, view.width * 110 / 1040);
        hits += hit != nullptr;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
void BM_WorldMapHitTestWorld(benchmark::State& state) { HitTest(state, "all"); }
void BM_WorldMapHitTestEurope(benchmark::State& state) { HitTest(state, "europe"); }
BENCHMARK(BM_WorldMapHitTestWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldMapHitTestEurope)->Unit(benchmark::kMicrosecond);

}  // namespace
