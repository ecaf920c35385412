// The question screens through the real game: each script plays one flow from a
// first start and checks what the player is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_game.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

class QuestionScripts : public ::testing::TestWithParam<const char*> {};

TEST_P(QuestionScripts, PassOnTheRealGame) {
    const fs::path script = fs::path(testpaths::kTestDir) / "scripts_question" / GetParam();
    const fs::path dataDir = fs::path(testpaths::kBinaryDir) / "question-scripts" / script.stem();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    const auto r = testsupport::RunGame(dataDir.string(), "--headless --seed 1 --check-layout --script '" + script.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Flows, QuestionScripts,
                         ::testing::Values("chance_badge.txt", "chance_badge_right_answer.txt", "wrong_word.txt", "reveal_offers.txt", "film_price.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return fs::path(info.param).stem().string();
                         });

}  // namespace
