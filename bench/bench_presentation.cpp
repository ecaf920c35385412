// Coin collector costs: one frame with 30 coins in flight (against the same
// frame with none), and the icon pool across 100 collections of 30 coins.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "presentation/bf_ui_collector.h"
#include "presentation/bf_ui_collector_caller.h"
#include "presentation/collector_target_resource.h"

namespace {

using Brightfold::BFUICollector;

// A screen canvas with a source near the bottom and the coin collector on a
// target at the top, flying the game's coin icon.
struct CollectorWorld {
    explicit CollectorWorld(int poolSize) {
        engine::Log::SetPrintEnabled(false);
        canvas = engine::GameObject::Create("Canvas", nullptr, true);
        canvas->SetActive(false);
        canvas->AddComponent<engine::Canvas>();
        source = engine::GameObject::Create("Source", canvas, true);
        source->rectTransform()->SetAnchoredPosition({-300, -700});
        auto* target = engine::GameObject::Create("Target", canvas, true);
        target->rectTransform()->SetAnchoredPosition({400, 850});
        target->AddComponent<Brightfold::CollectorTargetResource>();
        collector = target->AddComponent<BFUICollector>();
        collector->_collectorCallers = {std::make_shared<Brightfold::BFUICollectorCaller>()};
        collector->_itemTemplate = engine::Prefab::Load("templates/CoinItem");
        collector->_itemPoolSize = poolSize;
        canvas->SetActive(true);
        h.StepFrames(1);
    }
    ~CollectorWorld() {
        engine::SceneManager::Reset();
        h.StepFrames(1);
    }
    void Collect(int icons, float duration, int* landed = nullptr) {
        collector->Collect(source, nullptr, icons, 1, 0, duration, true, [landed] {
            if (landed) ++*landed;
        }, nullptr, Brightfold::EasingCurve::EaseInOut());
    }

    engine::testing::Harness h;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* source = nullptr;
    BFUICollector* collector = nullptr;
};

// state.range(0) coins in the air for the whole run (a very long flight).
void BM_CollectorFrame(benchmark::State& state) {
    CollectorWorld world(30);
    if (state.range(0) > 0) world.Collect(static_cast<int>(state.range(0)), 1e6f);
    world.h.StepFrames(2);
    for (auto _ : state) world.h.StepFrames(1);
    state.SetLabel(std::to_string(state.range(0)) + " coins in flight");
}
BENCHMARK(BM_CollectorFrame)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

// 100 collections of 30 coins, each landing before the next starts: the pool
// keeps at most its 10 idle icons and the screen never holds more than one
// collection's worth.
void BM_CollectorPoolAcross100Collections(benchmark::State& state) {
    constexpr int kPool = 10;
    for (auto _ : state) {
        CollectorWorld world(kPool);
        int landed = 0;
        int mostIdle = 0;
        int mostIcons = 0;
        for (int i = 0; i < 100; ++i) {
            world.Collect(30, 0.1f, &landed);
            world.h.StepFrames(9);
            mostIdle = std::max(mostIdle, world.collector->PoolIdleCount());
            int icons = 0;
            for (auto* c : world.canvas->children()) icons += c->IsAlive() && c->name() == "CoinItem";
            mostIcons = std::max(mostIcons, icons);
        }
        if (landed != 3000) state.SkipWithError("not every coin landed");
        if (mostIdle > kPool) state.SkipWithError("the pool grew past its size");
        state.counters["most_idle"] = mostIdle;
        state.counters["most_icons_alive"] = mostIcons;
        state.counters["icons_created"] = world.collector->ItemsCreated();
    }
}
BENCHMARK(BM_CollectorPoolAcross100Collections)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
