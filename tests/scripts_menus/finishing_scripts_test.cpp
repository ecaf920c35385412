// The finishing flows through the real game: each row is a chain of scripts in
// a fresh data folder, then the preferences the flow must have left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/player_prefs.h"
#include "support/run_game.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

struct KeptInt {
    const char* key;
    int value;
};

struct Flow {
    const char* name;
    std::vector<const char*> scripts;
    std::vector<KeptInt> prefs;
};

class FinishingFlows : public ::testing::TestWithParam<Flow> {};

TEST_P(FinishingFlows, PassOnTheRealGame) {
    const Flow& flow = GetParam();
    const fs::path dataDir = fs::path(testpaths::kBinaryDir) / "finishing-scripts" / flow.name;
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    for (const char* script : flow.scripts) {
        SCOPED_TRACE(script);
        const fs::path file = fs::path(testpaths::kTestDir) / "scripts_menus" / script;
        const auto r = testsupport::RunGame(dataDir.string(), "--headless --seed 1 --check-layout --script '" + file.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    if (flow.prefs.empty()) return;
    ASSERT_TRUE(engine::PlayerPrefs::Open((dataDir / "prefs.db").string()));
    for (const KeptInt& p : flow.prefs) EXPECT_EQ(engine::PlayerPrefs::GetInt(p.key, -1), p.value) << p.key;
    engine::PlayerPrefs::Close();
}

INSTANTIATE_TEST_SUITE_P(
    Flows, FinishingFlows,
    ::testing::Values(Flow{"home_cross_asks", {"finish_home_cross_asks.txt"}, {}},
                      Flow{"ad_question_dismissed", {"finish_ad_question_dismissed.txt"}, {{"gdpr", 1}}},
                      Flow{"delete_question_modal", {"finish_delete_question_modal.txt"}, {}},
                      Flow{"privacy_pages", {"finish_privacy_pages.txt"}, {}},
                      Flow{"language_keeps_place", {"finish_language_keeps_place.txt"}, {}},
                      Flow{"loss_back_key_keeps_run", {"finish_loss_back_key_keeps_run.txt"}, {{"l_europe_Flag", 3}}},
                      Flow{"pause_home_goes_home", {"finish_pause_home_goes_home.txt"}, {}},
                      Flow{"delete_keeps_settings",
                           {"finish_delete_keeps_settings.txt"},
                           {{"theme", 1}, {"confirmed", 1}, {"gdpr", 1}, {"lang_chosen", 1}}}),
    [](const ::testing::TestParamInfo<Flow>& info) { return std::string(info.param.name); });

}  // namespace
