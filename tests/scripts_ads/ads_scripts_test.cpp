// Plays the real game through its automation scripts with the simulated ad
// networks: each script runs in a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_game.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

class AdsScripts : public ::testing::TestWithParam<const char*> {};

TEST_P(AdsScripts, PassOnTheRealGame) {
    const std::string script = GetParam();
    const fs::path dataDir = fs::path(testpaths::kBinaryDir) / "ads-scripts" / fs::path(script).stem();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    const fs::path file = fs::path(testpaths::kTestDir) / "scripts_ads" / script;
    const testsupport::RunResult r =
        testsupport::RunGame(dataDir.string(), "--headless --seed 1 --script '" + file.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Flows, AdsScripts,
                         ::testing::Values("fifteen_answers_interstitial.txt", "loss_screen_video.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return fs::path(info.param).stem().string();
                         });

}  // namespace
