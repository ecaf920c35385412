/*
 * Checks how much each reset wipes: ClearSavedData removes the saves file and leaves preferences
 * alone, while DeleteAll removes both and goes to the scene at index 0. The fixture points the
 * data folder at a temporary directory before asking for the default saves path, so the real
 * folder is not touched. Preferences are judged after closing and reopening their database, which
 * shows what is stored rather than what is in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "core/progress_reset.h"
#include "core/save_manager.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"
#include "support/temp_dir.h"
#include "engine/testing/harness.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// A data folder holding a saves.json and a saved preference.
class ProgressResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        dir_ = tmp_.path();
        engine::DataFolder::SetPath(dir_.string());
        ASSERT_TRUE(engine::Files::WriteAllText(SaveManager::DefaultPath(), "{}").ok());
        ASSERT_TRUE(engine::PlayerPrefs::Open((dir_ / "prefs.db").string()).ok());
        engine::PlayerPrefs::SetInt("comp_europe_Flag", 1);
        // Written out before the test runs, so a key missing after reopening was removed by the
        // reset and not merely never saved.
        ASSERT_TRUE(engine::PlayerPrefs::Save().ok());
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
    }
    bool SavesExist() const { return fs::exists(SaveManager::DefaultPath()); }
    // What a restart would read back.
    bool PrefSurvivesReopen() {
        // The database is left open again, ready for further use and for the Close in TearDown.
        engine::PlayerPrefs::Close();
        EXPECT_TRUE(engine::PlayerPrefs::Open((dir_ / "prefs.db").string()).ok());
        return engine::PlayerPrefs::HasKey("comp_europe_Flag");
    }
    TempDir tmp_{"geoquiz-reset"};
    fs::path dir_;
};

TEST_F(ProgressResetTest, ClearSavedDataRemovesOnlyTheSavesFile) {
    ProgressReset::ClearSavedData();
    EXPECT_FALSE(SavesExist());
    EXPECT_TRUE(PrefSurvivesReopen());
}

TEST_F(ProgressResetTest, DeleteAllRemovesSavesAndPreferencesAndReturnsToTheMenu) {
    engine::testing::Harness h;
    ProgressReset::DeleteAll();
    EXPECT_FALSE(SavesExist());
    EXPECT_FALSE(PrefSurvivesReopen());
    // The scene change takes effect while frames are stepped, so the active index is read
    // afterwards.
    h.StepFrames(2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 0);
}

TEST_F(ProgressResetTest, ClearingWithNoSavesFileIsHarmless) {
    fs::remove(SaveManager::DefaultPath());
    engine::testing::Harness h;  // DeleteAll loads the menu scene: give it an engine that shuts down
    ProgressReset::ClearSavedData();
    ProgressReset::DeleteAll();
    h.StepFrames(2);
    EXPECT_FALSE(SavesExist());
}

}  // namespace
}  // namespace quiz
