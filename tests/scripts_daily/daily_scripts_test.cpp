// Plays the daily challenge in the real binary on a fixed day (--today): a
// chain of scripts shares one data folder, so a later run sees what the earlier
// one left, and a run that ends in `kill` keeps only what was committed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/testing/script_runner.h"
#include "support/run_game.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

struct Step {
    const char* script;
    int exitCode;
};

struct Chain {
    const char* name;
    const char* today;
    std::vector<Step> steps;
};

class DailyScripts : public ::testing::TestWithParam<Chain> {};

TEST_P(DailyScripts, PassOnTheRealGame) {
    const Chain& chain = GetParam();
    const fs::path dataDir = fs::path(testpaths::kBinaryDir) / "daily-scripts" / chain.name;
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    for (const Step& step : chain.steps) {
        SCOPED_TRACE(step.script);
        const fs::path file = fs::path(testpaths::kTestDir) / "scripts_daily" / step.script;
        const testsupport::RunResult r = testsupport::RunGame(
            dataDir.string(), std::string("--headless --seed 1 --check-layout --today ") + chain.today + " --script '" +
                                  file.string() + "'");
        ASSERT_EQ(r.exitCode, step.exitCode) << r.output;
    }
}

constexpr int kKilled = engine::testing::ScriptRunner::kKilledStatus;

INSTANTIATE_TEST_SUITE_P(
    Flows, DailyScripts,
    ::testing::Values(Chain{"killed_resumed_locked",
                            "2027-01-03T12:30:00",
                            {{"plays_four_then_killed.txt", kKilled},
                             {"resumes_finishes_and_copies.txt", 0},
                             {"practice_keeps_the_streak.txt", 0}}}),
    [](const ::testing::TestParamInfo<Chain>& info) { return std::string(info.param.name); });

}  // namespace
