// The world map at 1080 x 1920: a frame while nothing moves (our code alone,
// the picture kept), a frame while the view pans (our code alone on the null
// backend, then with the software rasteriser), the worst frame of a zoom (the
// borders rebuilt at a new width), a frame of an eased zoom on the "find it"
// map at a phone's 540 x 960, and one tap's hit test.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/display.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "presentation/map_view.h"

namespace {

struct MapWorld {
    explicit MapWorld(const char* backend, int width = 1080, int height = 1920) : h(Options(backend, width, height)) {
        engine::Log::SetPrintEnabled(false);
        auto* canvas = engine::GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<engine::Canvas>();
        auto* o = engine::GameObject::Create("Map", canvas, true);
        o->rectTransform()->SetAnchors({0, 0}, {1, 1});
        o->rectTransform()->SetSizeDelta({0, 0});
        view = o->AddComponent<quiz::MapView>();
        view->FitRegion("all");
        h.StepFrames(3);
    }
    ~MapWorld() {
        engine::SceneManager::Reset();
        h.StepFrames(1);
    }
    static engine::testing::Harness::Options Options(const char* backend, int width, int height) {
        engine::testing::Harness::Options o;
        o.backend = backend;
        o.width = width;
        o.height = height;
        return o;
    }
    engine::testing::Harness h;
    quiz::MapView* view = nullptr;
};

std::size_t Vertices(const engine::DrawList& list) {
    std::size_t n = 0;
    for (const auto& c : list.commands()) n += c.mesh ? c.mesh->vertices().size() : c.vertices.size();
    return n;
}

void BM_MapStillFrame(benchmark::State& state) {
    MapWorld w("software");
    const auto drawn = engine::Display::framesRendered();
    for (auto _ : state) w.h.StepFrames(1);
    state.counters["redrawn"] = static_cast<double>(engine::Display::framesRendered() - drawn);
}
BENCHMARK(BM_MapStillFrame)->Unit(benchmark::kMicrosecond);

// Panning: every frame shows a new view. range(0) 0 = null backend (our code), 1 = software rasteriser too.
void BM_MapPanFrame(benchmark::State& state) {
    MapWorld w(state.range(0) ? "software" : "null");
    const engine::Vec2 start = w.view->centre();
    float t = 0;
    for (auto _ : state) {
        t += 1;
        w.view->SetView({start.x + (static_cast<int>(t) % 40) - 20.f, start.y}, 0);
        w.h.StepFrames(1);
    }
}
BENCHMARK(BM_MapPanFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Zooming across a border-width step: the borders of every place are rebuilt
// (the first time a step is seen; the last few are kept).
void BM_MapZoomStepFrame(benchmark::State& state) {
    MapWorld w("null");
    int frame = 0;
    for (auto _ : state) {
        // Eight steps in, eight out: more widths than are kept, so each frame builds one.
        w.view->ZoomAt({540, 960}, (frame++ / 8) % 2 ? 1 / 1.4143f : 1.4143f);
        w.h.StepFrames(1);
    }
}
BENCHMARK(BM_MapZoomStepFrame)->Unit(benchmark::kMillisecond);

// A frame of the buttons' eased zoom on Europe's "find it" map (its rect on the
// game screen) at 540 x 960: in and out again by the + and − step, every frame
// a new view, so the figure includes the frames whose border width changes.
// range(0) 0 = null backend (our code), 1 = software rasteriser too.
void BM_MapEasedZoomFrame(benchmark::State& state) {
    MapWorld w(state.range(0) ? "software" : "null", 540, 960);
    auto* rt = w.view->gameObject()->rectTransform();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({1040, 1380});
    w.view->FitRegion("europe");
    w.h.StepFrames(2);
    {
        engine::DrawList list;
        w.view->Draw(list, 1);
        state.counters["vertices"] = static_cast<double>(Vertices(list));
    }
    bool in = true;
    std::int64_t eases = 0;
    for (auto _ : state) {
        if (!w.view->easing()) {
            w.view->EaseZoomAt(w.view->CanvasCentre(), in ? 1.6f : 1 / 1.6f);
            in = !in;
            ++eases;
        }
        w.h.StepFrames(1);
    }
    state.counters["eases"] = static_cast<double>(eases);
}
BENCHMARK(BM_MapEasedZoomFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the renderer does with a moved map before SDL fills pixels: the whole
// world's meshes placed and handed over, on an 8 x 8 target so that SDL's
// rasteriser has (nearly) nothing to fill. An upper bound of our part of a
// redrawn frame.
void BM_MapRendererSubmit(benchmark::State& state) {
    MapWorld w("null");
    engine::DrawList list;
    w.view->Draw(list, 1);
    auto r = engine::Renderer::CreateSoftware(8, 8);
    for (auto _ : state) r->Draw(list);
    state.counters["vertices"] = static_cast<double>(Vertices(list));
}
BENCHMARK(BM_MapRendererSubmit)->Unit(benchmark::kMillisecond);

void BM_MapHitTest(benchmark::State& state) {
    MapWorld w("null");
    float x = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        x = x > 1080 ? 0 : x + 7.3f;
        found += w.view->PlaceAt({x, 700 + x / 2}) ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_MapHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
