// Plays the pairs game in the real binary: the scripts run in order on one data
// folder, so the second sees what the first left behind after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_game.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

TEST(PairsScripts, BothKindsByKeyboardAndMouseAndTheBestScoreSurvivesARestart) {
    const fs::path dataDir = fs::path(testpaths::kBinaryDir) / "pairs-scripts";
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    for (const char* script : {"play_both_kinds.txt", "best_score_after_restart.txt"}) {
        SCOPED_TRACE(script);
        const fs::path file = fs::path(testpaths::kTestDir) / "scripts_pairs" / script;
        const testsupport::RunResult r = testsupport::RunGame(
            dataDir.string(), "--headless --seed 1 --check-layout --script '" + file.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
}
