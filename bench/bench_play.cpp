// Level play costs: building the game scene for one question (load to the
// first frame where the answers can be picked), a frame of the scene while the
// letter tiles fade in, and combining four pictures with one or many threads.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/country_content.h"
#include "bench_game.h"
#include "content/level_data.h"
#include "core/game_controller.h"
#include "core/game_settings.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "play/chose_an_answer_manager.h"
#include "play/country_source.h"
#include "play/level_state_controller.h"
#include "core/texture_scaler.h"
#include "play/utils.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "play/play_session.h"

using namespace quiz;

namespace {

// A game controller with the shipped settings and the shipped country lists,
// the way the menus leave it before a question opens.
struct PlayWorld {
    // The static Options builds the settings for h before the body runs, since no member exists
    // yet at that point; the game is then installed on the finished harness.
    explicit PlayWorld(const std::string& backend) : h(Options(backend)) {
        gc = InstallBenchGame(h, "/tmp/geoquiz_bench_play_saves.json");
    }
    // This body runs before h is destroyed, so the frame stepped after the scene reset still has a
    // live harness. Preferences stay open through that frame and close last.
    ~PlayWorld() {
        engine::SceneManager::Reset();
        h.StepFrames(1);
        engine::PlayerPrefs::Close();
    }
    static engine::testing::Harness::Options Options(const std::string& backend) {
        engine::testing::Harness::Options o;
        o.backend = backend;
        return o;
    }
    // Fills the current category with levels numbered from 1 and stores its key in the
    // preferences. The localized name is what follows the first underscore: africa_Letters gives
    // Letters, and a key without one is kept whole, since npos + 1 wraps to 0. levels must be at
    // least 1, because front() is taken from the list.
    void SetCategory(const std::string& key, int levels, bool letters) {
        Category c;
        c.folderName = c.name = key;
        c.localizedName = key.substr(key.find('_') + 1);
        c.sortingIndex = 1;
        for (int i = 1; i <= levels; ++i) {
            Level l;
            l.index = i;
            if (!letters) l.wrongAnswers = {"a", "b", "c"};
            c.Levels.push_back(l);
        }
        c.currentLevel = c.Levels.front();
        gc->CurrentCategory = c;
        engine::PlayerPrefs::SetString("cat_name", key);
    }
    engine::testing::Harness h;
    GameController* gc = nullptr;
};

void BM_GameSceneFirstInteractiveFrame(benchmark::State& state) {
    PlayWorld world("null");
    world.SetCategory("all_Capital", 200, false);
    for (auto _ : state) {
        world.h.LoadScene(1);
        const auto shown = [] {
            const quiz::PlaySession* s = quiz::PlaySession::OnScreen();
            return s && s->parts.options && s->parts.options->optionsShowed() && !s->question.isPaused;
        };
        world.h.StepUntil(shown, 5.f);
        if (!shown()) state.SkipWithError("the answers never showed");
    }
}
BENCHMARK(BM_GameSceneFirstInteractiveFrame)->Unit(benchmark::kMillisecond);

// One frame while the 24 tiles of a long word fade in; null and software backends.
void BM_LettersAnimatingFrame(benchmark::State& state) {
    PlayWorld world(state.range(0) ? "software" : "null");
    world.SetCategory("africa_Letters", 2, true);
    LevelDataListWrapper q;
    for (const char* a : {"bosnia and herzegovina", "chad"}) {
        LevelData l;
        l.CorrectAnswer = l.CorrectCountryImage = a;
        q.Levels.push_back(l);
    }
    int frames = 0;
    for (auto _ : state) {
        // Passes 0, 60, 120 and so on reload the scene, so the fade starts over and the run does
        // not drift into frames where the tiles stand still. The queue is saved before each load,
        // and the load with its first two frames stays untimed.
        if (frames % 60 == 0) {
            state.PauseTiming();
            QuestionQueueStore::Save("africa_Letters", q);
            world.h.LoadScene(1);
            world.h.StepFrames(2);
            state.ResumeTiming();
        }
        world.h.StepFrames(1);
        ++frames;
    }
    state.SetLabel(state.range(0) ? "software" : "null");
}
BENCHMARK(BM_LettersAnimatingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The casts keep the low eight bits, so the pattern repeats every 256 pixels: x = 300 gives 44 in
// the first channel.
std::shared_ptr<engine::Sprite> Picture(int w, int h, std::uint8_t shade) {
    auto tex = std::make_shared<engine::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex->SetPixel32(x, y, {static_cast<std::uint8_t>(x), shade, static_cast<std::uint8_t>(y), 255});
    tex->Apply();
    return engine::Sprite::FromTexture(tex);
}

void BM_CombineFourPictures(benchmark::State& state) {
    const std::vector<std::shared_ptr<engine::Sprite>> pictures = {Picture(640, 480, 10), Picture(512, 512, 80),
                                                                   Picture(1024, 683, 160), Picture(300, 200, 240)};
    for (auto _ : state) benchmark::DoNotOptimize(Utils::CombineFourPictures(pictures));
}
BENCHMARK(BM_CombineFourPictures)->Unit(benchmark::kMillisecond);

// A saved film mask read back at another picture size, and the pen fitted to the film.
void BM_ScaleMask(benchmark::State& state) {
    const auto mask = Picture(1024, 683, 90)->texture();
    for (auto _ : state) {
        auto t = mask->Copy();
        TextureScaler::Point(*t, 540, 360);
        benchmark::DoNotOptimize(t->RawData().data());
    }
}
BENCHMARK(BM_ScaleMask)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
