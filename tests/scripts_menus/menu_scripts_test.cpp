// Plays the real game through its automation scripts: each chain of scripts
// runs in a fresh data folder, the later ones seeing what the earlier left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// Runs one script in a process of its own. Nothing but the data folder carries over between calls,
// and the fixed seed makes the random choices repeat from run to run.
testsupport::RunResult RunScript(const fs::path& dataDir, const fs::path& script) {
    // --check-layout also fails the run on a layout change nothing marked.
    return testsupport::RunGame(dataDir.string(), "--headless --seed 1 --check-layout --script '" + script.string() + "'");
}

// Scripts that belong together, in the order they must run. The name also becomes the test's name
// and its folder, so it has to be unique in the table.
struct Chain {
    const char* name;
    std::vector<const char*> scripts;
};

class MenuScripts : public ::testing::TestWithParam<Chain> {};

// Plays a chain from an empty folder; each step after the first acts as a restart of the game.
TEST_P(MenuScripts, PassOnTheRealGame) {
    const Chain& chain = GetParam();
    const fs::path dataDir = fs::path(testpaths::kBinaryDir) / "menu-scripts" / chain.name;
    // Emptied once per chain and not per script: restart_resumes_at_four.txt needs the progress
    // that first_start_plays_three.txt saved.
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    for (const char* script : chain.scripts) {
        // Names the script in a failure message, which the row's name alone would not do for a
        // chain of two.
        SCOPED_TRACE(script);
        const testsupport::RunResult r = RunScript(dataDir, fs::path(testpaths::kTestDir) / "scripts_menus" / script);
        // Stops the chain at the first failure, as later scripts would only fail for want of the
        // earlier one's data. The game's output is printed with it.
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
}

// Rows with two scripts test what survives a restart; rows with one play a single flow from a
// first start.
INSTANTIATE_TEST_SUITE_P(
    Flows, MenuScripts,
    ::testing::Values(Chain{"resume", {"first_start_plays_three.txt", "restart_resumes_at_four.txt"}},
                      Chain{"map_resume", {"map_first_start_answers_one.txt", "map_restart_resumes_at_two.txt"}},
                      Chain{"map_buttons", {"map_buttons_then_find.txt"}},
                      Chain{"loss", {"three_mistakes_restart.txt"}},
                      Chain{"completion", {"complete_small_category.txt"}},
                      Chain{"back_from_a_question", {"back_key_question_to_home.txt"}},
                      Chain{"back_in_settings", {"back_key_settings.txt"}},
                      Chain{"back_over_game_windows", {"back_key_game_windows.txt"}},
                      Chain{"zoom", {"zoom_by_tap_and_back.txt"}},
                      Chain{"keyboard_flag", {"keyboard_flag.txt"}},
                      Chain{"miss_then_review", {"miss_teach_review.txt"}},
                      Chain{"keyboard_capital", {"keyboard_capital.txt"}},
                      Chain{"keyboard_country", {"keyboard_country.txt"}},
                      Chain{"keyboard_letters", {"keyboard_letters.txt"}},
                      Chain{"sounds", {"right_word_plays_coins.txt"}},
                      Chain{"language", {"choose_russian_open_europe.txt", "restart_keeps_russian.txt"}},
                      Chain{"purchases", {"buy_in_russian.txt", "restart_keeps_purchases.txt"}},
                      Chain{"hints_window_shop", {"hints_window_opens_shop.txt"}},
                      Chain{"accessibility", {"accessibility_choices.txt", "accessibility_kept.txt"}}),
    [](const ::testing::TestParamInfo<Chain>& info) { return std::string(info.param.name); });

}  // namespace
