// The game put together the way main() does it (app/game.cpp): the hooks the
// subsystems hang on each other are there, and a start reaches the menu with
// the level saves wired to the controller.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"
#include "loading/game_startup.h"
#include "play/play_session.h"
#include "support/temp_dir.h"

namespace quiz {
namespace {

TEST(GameAssembly, InstallGameHangsEveryHookAndAStartWiresTheLevelSaves) {
    engine::Log::SetPrintEnabled(false);
    GameController::Hooks() = {};
    GameStartup::Hooks() = {};
    InstallGame();
    const auto& hooks = GameController::Hooks();
    EXPECT_TRUE(hooks.initialize) << "the controller would not start the loading pipeline";
    EXPECT_TRUE(hooks.unloadContentBundles);
    EXPECT_TRUE(hooks.loadLevelImages) << "the next level's pictures would not be preloaded";
    ASSERT_TRUE(GameStartup::Hooks().registerSaveHandler) << "level saves would never reach saves.json";

    TempDir tmp{"geoquiz-assembly"};
    engine::DataFolder::SetPath(tmp.path());
    GameStartup::SetSavesPath(tmp / "saves.json");
    engine::PlayerPrefs::Close();
    engine::testing::Harness h;
    StartGame();
    EXPECT_TRUE(engine::PlayerPrefs::IsOpen());
    EXPECT_NE(h.Find("PreferencesKeeper"), nullptr);
    ASSERT_TRUE(h.StepUntil([] {
        auto* gc = GameController::Instance();
        return gc && gc->IsDataReady();
    }, 30.f));
    LevelInfo info;
    info.directoryName = "europe_Flag";
    info.currentLevel = 3;
    Category europe;
    europe.folderName = "europe_Flag";
    PlaySession::ForCategory(europe)->SaveRecord(info);
    // Read through the engine, which waits for the background write of the file.
    EXPECT_TRUE(engine::Files::Exists(tmp / "saves.json"));

    engine::SceneManager::Reset();
    h.StepFrames(1);
    engine::PlayerPrefs::Close();
    engine::DataFolder::SetPath("");
    GameStartup::SetSavesPath("");
}

}  // namespace
}  // namespace quiz
