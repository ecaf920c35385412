// A long session of right answers on the real game scene with the preference
// store on disk: every answer commits, and the write-ahead log those commits
// append to is emptied at every pause and at the quit, so it never grows with
// the length of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "content/level_data.h"
#include "core/save_manager.h"
#include "engine/core/object_system.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "play/chose_an_answer_manager.h"
#include "play_scene/scene_fixture.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

constexpr const char* kCategory = "all_Flag";
constexpr int kAnswers = 200;
constexpr int kAnswersBetweenPauses = 50;

class LongSession : public SceneFixture {};

TEST_F(LongSession, PausesAndTheQuitEmptyTheWriteAheadLog) {
    ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "prefs.db").string()).ok());
    gc->CreateSaveManager((dir / "saves.json").string());
    // The app's own keeper of the preferences, which hears pauses and the quit.
    auto keeper = engine::Prefab::Parse(R"({"name": "Keeper", "components": [{"type": "PreferencesKeeper"}]})",
                                        "templates/keeper.json");
    ASSERT_TRUE(keeper.ok()) << keeper.error();
    engine::SceneManager::DontDestroyOnLoad((*keeper)->Instantiate(nullptr));
    SetCategory(kCategory, 40);

    std::uintmax_t largest = 0;
    int answered = 0;
    while (answered < kAnswers) {
        OpenGame(3.f);
        auto* right = RightAnswer();
        auto* mc = quiz::testing::ShownPart(&quiz::ScreenParts::options).get();
        ASSERT_TRUE(right && mc) << "after " << answered << " answers";
        if (mc->currentLevelIndex + 2 >= static_cast<int>(mc->levels.size())) {
            // Near the end of the run: start the category over with a new queue.
            engine::PlayerPrefs::DeleteKey(QuestionQueueStore::Key(kCategory));
            continue;
        }
        Tap(right);
        h.StepFrames(2);
        ++answered;
        largest = std::max(largest, engine::PlayerPrefs::WalBytes());
        if (answered % kAnswersBetweenPauses == 0) {
            const std::uintmax_t before = engine::PlayerPrefs::WalBytes();
            engine::ObjectSystem::SendApplicationPause(true);
            const std::uintmax_t paused = engine::PlayerPrefs::WalBytes();
            engine::ObjectSystem::SendApplicationPause(false);
            std::printf("after %d answers: write-ahead log %ju bytes, %ju in the pause\n", answered, before, paused);
            EXPECT_EQ(paused, 0u) << "a pause empties the log";
        }
    }
    std::printf("largest write-ahead log during %d answers: %ju bytes\n", kAnswers, largest);
    // Between pauses SQLite's own checkpoints hold it near 256 pages.
    EXPECT_LT(largest, 2u * 1024 * 1024);
    // The quit empties it too, and the progress is all in the database file.
    OpenGame(3.f);
    engine::ObjectSystem::SendApplicationQuit();
    EXPECT_EQ(engine::PlayerPrefs::WalBytes(), 0u);
    const std::int32_t coins = gc->Coins();
    engine::PlayerPrefs::Close();
    std::filesystem::remove(dir / "saves.json");
    ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "prefs.db").string()).ok());
    EXPECT_EQ(SaveManager(settings.get(), (dir / "saves.json").string()).GetCoins(), coins);
}

}  // namespace
}  // namespace quiz::testing
