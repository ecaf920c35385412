// UI frame costs: layout plus software rendering of a full reference-size frame,
// and a text's cached picture against rendering it anew, at the normal text size
// and at the largest, where a text in a tight box searches for the size that fits.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/display.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// 300 cells of a grid, each an image holding a text.
GameObject* BuildGrid() {
    GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    GameObject* grid = GameObject::Create("Grid", canvas, true);
    auto* rt = grid->rectTransform();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 60});
    g->SetSpacing({8, 8});
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(10);
    for (int i = 0; i < 300; ++i) {
        GameObject* cell = GameObject::Create("Cell" + std::to_string(i), grid, true);
        cell->AddComponent<Image>()->SetColor({0.2f + (i % 7) * 0.1f, 0.4f, 0.6f, 1});
        GameObject* label = GameObject::Create("Text", cell, true);
        label->rectTransform()->SetAnchors({0, 0}, {1, 1});
        label->rectTransform()->SetSizeDelta({0, 0});
        auto* t = label->AddComponent<Text>();
        t->SetText("Item " + std::to_string(i));
        t->SetFontSize(24);
        t->SetAlignment(TextAnchor::MiddleCenter);
    }
    return canvas;
}

void BM_LayoutAndSoftwareFrame(benchmark::State& state) {
    engine::testing::Harness::Options o;
    o.backend = "software";
    o.width = 1080;
    o.height = 1920;
    engine::testing::Harness h(o);
    GameObject* canvas = BuildGrid();
    h.StepFrames(2);  // texts rendered once
    Renderer* r = Display::renderer();
    DrawList list;
    for (auto _ : state) {
        canvas->MarkLayoutDirty();  // a frame where the grid changed: the whole layout runs
        LayoutRebuilder::RebuildAll();
        r->Clear(Color::Black());
        list.Clear();
        BuildFrame(list);
        r->Draw(list);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_LayoutAndSoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_TextCache(benchmark::State& state) {
    const bool hit = state.range(0) != 0;
    const int percent = static_cast<int>(state.range(1));
    engine::testing::Harness h;
    Text::SetTextScale(percent / 100.f);
    GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    GameObject* o = GameObject::Create("Text", canvas, true);
    // One line at 40 fits, one at 60 does not: the larger size has to be searched for.
    o->rectTransform()->SetSizeDelta({330, 60});
    auto* t = o->AddComponent<Text>();
    t->SetFontSize(40);
    DrawList list;
    int n = 0;
    for (auto _ : state) {
        // A miss is a string never drawn before.
        if (!hit) t->SetText("Coins: " + std::to_string(++n));
        else if (n == 0) t->SetText("Coins: " + std::to_string(++n));
        list.Clear();
        t->Draw(list, 1);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetLabel(std::string(hit ? "hit" : "miss") + " at " + std::to_string(percent) + "%");
    Text::SetTextScale(1);
}
BENCHMARK(BM_TextCache)->Args({1, 100})->Args({0, 100})->Args({1, 150})->Args({0, 150});

}  // namespace
