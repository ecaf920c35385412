// Picture-reveal costs: the game code of one frame while the film is scraped
// with the mouse held, the whole frame around it, one step of the pixel
// animation (the picture pixelated anew) and the film mask applied to the picture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_game.h"
#include "content/level_data.h"
#include "core/game_controller.h"
#include "core/game_settings.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/gfx/material.h"
#include "engine/gfx/texture.h"
#include "engine/render/camera.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/input.h"
#include "play/erasure_manager.h"
#include "play/level_frontend_controller.h"
#include "play/level_state_controller.h"
#include "play/reveal_picture.h"
#include "play/play_session.h"

using namespace quiz;

namespace {

// The game on a phone-sized screen (1080 × 1920, the largest flag pictures),
// with a Letters question of Germany in the mode asked for.
struct RevealWorld {
    RevealWorld(const std::string& backend, GameMode mode) : h(Options(backend)) {
        gc = InstallBenchGame(h, "/tmp/geoquiz_bench_reveal_saves.json");
        Category c;
        c.folderName = c.name = "europe_Letters";
        c.localizedName = "Letters";
        c.sortingIndex = 1;
        c.useMixedTypes = true;
        Level l;
        l.index = 1;
        l.gameType = mode;
        c.Levels.push_back(l);
        c.currentLevel = l;
        c.savedData.directoryName = c.folderName;
        gc->CurrentCategory = c;
        engine::PlayerPrefs::SetString("cat_name", c.folderName);
        LevelDataListWrapper q;
        q.Levels.push_back(LevelData{"germany", {}, "germany"});
        QuestionQueueStore::Save(c.folderName, q);
        h.LoadScene(1);
        h.StepUntil([] {
            const quiz::PlaySession* session = quiz::PlaySession::OnScreen();
            auto* s = session ? session->parts.frontend.get() : nullptr;
            return s && s->IsImageReady() && !session->question.isPaused;
        }, 5.f);
        h.StepFrames(2);
        // Enough for every unit a long run of scraping pays for.
        gc->EarnCoins(100000000 - gc->Coins(), false);
    }
    ~RevealWorld() {
        engine::Input::PostMouseButton(0, false, {0, 0});
        engine::SceneManager::Reset();
        h.StepFrames(1);
        engine::PlayerPrefs::Close();
    }
    static engine::testing::Harness::Options Options(const std::string& backend) {
        engine::testing::Harness::Options o;
        o.backend = backend;
        o.width = 1080;
        o.height = 1920;
        // A data folder of its own, empty: no mask of an earlier run comes back.
        o.dataDir = "/tmp/geoquiz_bench_reveal";
        ErasureManager::FlushMaskWrites();
        engine::FileWriter::Flush();
        std::error_code ec;
        std::filesystem::remove_all(o.dataDir, ec);
        return o;
    }
    ErasureManager* Erasure() const {
        const PlaySession* s = PlaySession::OnScreen();
        return s ? s->parts.erasure.get() : nullptr;
    }
    // A point going round an ellipse over the shown picture, frame by frame.
    engine::Vec2 PointerAt(int frame) const {
        const engine::Rect r = RevealPicture::ShownWorldRect(*Erasure()->taskImage);
        const float a = static_cast<float>(frame) * 0.09f;
        const float k = 0.2f + 0.25f * std::fabs(std::sin(static_cast<float>(frame) * 0.013f));
        const engine::Vec3 w{r.center().x + r.width * k * std::cos(a), r.center().y + r.height * k * std::sin(a), 0};
        return engine::Camera::WorldToScreenPoint(w);
    }
    // A fresh film now and then, so scraping keeps uncovering (the worst case).
    void ResetFilm() {
        Erasure()->maskTexture->Fill({0, 0, 0, 0});
        Erasure()->maskTexture->Apply();
        Erasure()->pixelsCounter = Erasure()->stepsPaid = Erasure()->huskSteps = 0;
    }
    engine::testing::Harness h;
    GameController* gc = nullptr;
};

// The erasure mode's own per-frame work with the mouse held and moving: the
// pointer read, the collider checks and the pen stamped along the segment.
void BM_ScrapingFrameGameCode(benchmark::State& state) {
    RevealWorld world("null", GameMode::Erasure);
    ErasureManager* m = world.Erasure();
    if (!m) return state.SkipWithError("no erasure mode on the picture");
    m->SetEnabled(false);  // the engine loop leaves Update to the timed part
    engine::Input::PostMouseButton(0, true, world.PointerAt(0));
    world.h.StepFrames(1);
    int frame = 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (frame % 600 == 0) world.ResetFilm();
        engine::Input::PostMouseMove(world.PointerAt(frame++));
        world.h.StepFrames(1);
        state.ResumeTiming();
        m->Update();
    }
    state.counters["uncovered"] = m->UncoveredPixels();
    state.counters["units_paid"] = m->stepsPaid;
    state.SetLabel(std::to_string(m->imageWidth) + "x" + std::to_string(m->imageHeight) + " picture, pen " +
                   std::to_string(m->eraserWidth) + "px");
}
BENCHMARK(BM_ScrapingFrameGameCode)->Unit(benchmark::kMicrosecond);

// The whole frame while scraping: game code, engine, and on the software
// backend the film mask applied to the picture and the drawing.
void BM_ScrapingWholeFrame(benchmark::State& state) {
    const bool software = state.range(0) != 0;
    RevealWorld world(software ? "software" : "null", GameMode::Erasure);
    if (!world.Erasure()) return state.SkipWithError("no erasure mode on the picture");
    engine::Input::PostMouseButton(0, true, world.PointerAt(0));
    world.h.StepFrames(1);
    int frame = 1;
    for (auto _ : state) {
        if (frame % 600 == 0) {
            state.PauseTiming();
            world.ResetFilm();
            state.ResumeTiming();
        }
        engine::Input::PostMouseMove(world.PointerAt(frame++));
        world.h.StepFrames(1);
    }
    state.SetLabel(software ? "software" : "null");
}
BENCHMARK(BM_ScrapingWholeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::shared_ptr<engine::Texture> FlagSized(int w, int h) {
    auto tex = std::make_shared<engine::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex->SetPixel32(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255});
    tex->Apply();
    return tex;
}

// One step of the pixel animation: a new cell count, the picture pixelated anew.
void BM_PixelAnimationStep(benchmark::State& state) {
    const int h = static_cast<int>(state.range(0)), w = h * 3 / 2;
    auto source = FlagSized(w, h);
    engine::Material material(engine::MaterialEffect::Pixelate);
    int grid = 6;
    for (auto _ : state) {
        grid = grid >= 50 ? 6 : grid + 1;
        material.SetFloat("_PixelCountU", static_cast<float>(grid));
        material.SetFloat("_PixelCountV", static_cast<float>(grid));
        benchmark::DoNotOptimize(material.Process(source));
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_PixelAnimationStep)->Arg(240)->Arg(480)->Unit(benchmark::kMicrosecond);

// The film mask applied to the picture after a change of the mask.
void BM_FilmMaskApplied(benchmark::State& state) {
    const int h = static_cast<int>(state.range(0)), w = h * 3 / 2;
    auto source = FlagSized(w, h);
    auto mask = std::make_shared<engine::Texture>(w, h);
    mask->Fill({0, 0, 0, 0});
    engine::Material material(engine::MaterialEffect::AlphaMask);
    material.SetTexture("_Alpha", mask);
    int i = 0;
    for (auto _ : state) {
        mask->SetPixel32(i % w, (i / w) % h, {255, 255, 255, 255});
        ++i;
        benchmark::DoNotOptimize(material.Process(source));
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_FilmMaskApplied)->Arg(240)->Arg(480)->Unit(benchmark::kMicrosecond);

// The film mask written as PNG, as each paid unit and each save of the question does.
void BM_MaskEncodedForSaving(benchmark::State& state) {
    const int h = static_cast<int>(state.range(0)), w = h * 5 / 3;
    engine::Texture mask(w, h);
    mask.Fill({0, 0, 0, 0});
    // A third scraped off in strokes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 40 + y / 40) % 3 == 0) mask.SetPixel32(x, y, {255, 255, 255, 255});
    for (auto _ : state) benchmark::DoNotOptimize(mask.EncodeToPNG());
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_MaskEncodedForSaving)->Arg(240)->Arg(480)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
