// Per-frame cost of the object system with a scene of 2,000 objects, one
// component each (the size of a busy game screen).
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/object_system.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0;
    void Update() override { angle += 1.5f; }
};

void Frame() {
    engine::ObjectSystem::BeginFrame();
    engine::ObjectSystem::StartPending();
    engine::ObjectSystem::UpdateAll();
    engine::detail::RoutineScheduler::Main().Tick();
    engine::ObjectSystem::LateUpdateAll();
    engine::detail::RoutineScheduler::Main().RunEndOfFrame();
    engine::ObjectSystem::FlushDestroyed();
    engine::SceneManager::ApplyPendingSwitch();
}

void BuildScene(int objects) {
    // 20 panels of 100 children, like rows of buttons under their screens.
    for (int p = 0; p < objects / 100; ++p) {
        auto* panel = engine::GameObject::Create("Panel", nullptr, true);
        panel->AddComponent<Spinner>();
        for (int i = 1; i < 100; ++i) engine::GameObject::Create("Item", panel, true)->AddComponent<Spinner>();
    }
}

void BM_FrameWith2000Objects(benchmark::State& state) {
    BuildScene(2000);
    Frame();  // everyone started
    for (auto _ : state) Frame();
    state.SetItemsProcessed(state.iterations() * 2000);
    engine::ObjectSystem::DestroyAll();
}
BENCHMARK(BM_FrameWith2000Objects);

// A frame in which 20 objects are created and 20 destroyed among the 2,000.
void BM_FrameWithChurn(benchmark::State& state) {
    BuildScene(2000);
    Frame();
    std::vector<engine::GameObject*> live;
    for (auto _ : state) {
        for (auto* o : live) engine::GameObject::Destroy(o);
        live.clear();
        for (int i = 0; i < 20; ++i) {
            auto* o = engine::GameObject::Create("Temp");
            o->AddComponent<Spinner>();
            live.push_back(o);
        }
        Frame();
    }
    engine::ObjectSystem::DestroyAll();
}
BENCHMARK(BM_FrameWithChurn);

void BM_FindByPath(benchmark::State& state) {
    BuildScene(2000);
    for (auto _ : state) benchmark::DoNotOptimize(engine::GameObject::FindInScene("Panel[19]/Item[98]"));
    engine::ObjectSystem::DestroyAll();
}
BENCHMARK(BM_FindByPath);

}  // namespace
