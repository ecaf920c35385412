// Plays planned runs (mixed modes, no lives) in the real binary, opened with the
// hidden --planned-run option; a chain of scripts shares one data folder, so a
// later one sees what the earlier left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRun = "review:Map:italy,Capital:japan,Letters:peru,Flag:france";

struct Chain {
    const char* name;
    std::vector<const char*> scripts;
};

class PlannedRunScripts : public ::testing::TestWithParam<Chain> {};

TEST_P(PlannedRunScripts, PassOnTheRealGame) {
    const Chain& chain = GetParam();
    const fs::path dataDir = fs::path(testpaths::kBinaryDir) / "planned-run-scripts" / chain.name;
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    for (const char* script : chain.scripts) {
        SCOPED_TRACE(script);
        const fs::path file = fs::path(testpaths::kTestDir) / "scripts_planned" / script;
        const testsupport::RunResult r = testsupport::RunGame(
            dataDir.string(), std::string("--headless --seed 1 --check-layout --planned-run '") + kRun + "' --script '" +
                                  file.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Flows, PlannedRunScripts,
                         ::testing::Values(Chain{"whole_run", {"plays_a_mixed_run.txt"}},
                                           Chain{"resume", {"quits_on_the_second.txt", "resumes_on_the_second.txt"}}),
                         [](const ::testing::TestParamInfo<Chain>& info) { return std::string(info.param.name); });

}  // namespace
