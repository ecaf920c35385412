// The finishing flows through the real game: each row is a chain of scripts in
// a fresh data folder, then the preferences the flow must have left behind (or,
// for the tutorial prompts, what the dump at the script's end shows).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/storage/player_prefs.h"
#include "support/run_game.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// One preference checked after the last script of a flow has ended.
struct KeptInt {
    const char* key;
    int value;
};

// One row of the table. The scripts run in order on one data folder, so a later one starts from
// what the earlier one saved. With no preferences listed, the scripts' exit codes alone decide the
// result.
struct Flow {
    const char* name;
    std::vector<const char*> scripts;
    std::vector<KeptInt> prefs;
    // A negative number stands for "not set", because 0 is a real choice: the hint_without_coins
    // row starts the player with no coins.
    int startCoins = -1;  // the game settings' start coins, when not as shipped
};

// An asset folder searched before the game's own, holding game settings that
// start with `coins`.
std::string SettingsWithStartCoins(const fs::path& dir, int coins) {
    // The subfolders repeat the path of the shipped Game.json below its asset root, so the changed
    // copy is found under the same relative name.
    const fs::path settings = dir / "details" / "settings";
    fs::create_directories(settings);
    std::ifstream in(fs::path(testpaths::kTestDir) / ".." / "assets" / "details" / "settings" / "Game.json");
    // The ordered variant keeps the keys in file order, so the copy has the shipped content apart
    // from the coins. A missing or broken file makes parse throw, which fails the test.
    auto game = nlohmann::ordered_json::parse(in);
    game["startCoins"] = coins;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the game is started.
    std::ofstream(settings / "Game.json") << game.dump(1);
    // The order matters: the folder with the changed settings comes before the colon, the shipped
    // assets after it for the rest.
    return dir.string() + ":" + (fs::path(testpaths::kTestDir) / ".." / "assets").string();
}

class FinishingFlows : public ::testing::TestWithParam<Flow> {};

// Runs the row's scripts one process at a time, then opens the database they left and compares the
// listed preferences.
TEST_P(FinishingFlows, PassOnTheRealGame) {
    const Flow& flow = GetParam();
    const fs::path dataDir = fs::path(testpaths::kBinaryDir) / "finishing-scripts" / flow.name;
    // Results of an earlier test run would turn a first start into a resumed one, so the folder is
    // emptied once per flow, not between its scripts.
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    std::string env;
    // This has to follow the emptying above, since the changed settings are written inside the
    // data folder.
    if (flow.startCoins >= 0)
        env = "GEOQUIZ_ASSETS='" + SettingsWithStartCoins(dataDir / "assets", flow.startCoins) + "'";
    for (const char* script : flow.scripts) {
        SCOPED_TRACE(script);
        const fs::path file = fs::path(testpaths::kTestDir) / "scripts_menus" / script;
        const auto r = testsupport::RunGame(dataDir.string(), "--headless --seed 1 --check-layout --script '" + file.string() + "'", env);
        // A failed script ends the chain here, because the next one relies on the state this one
        // should have saved.
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    if (flow.prefs.empty()) return;
    // The game process has exited by now, so the test reads what really reached the disk.
    ASSERT_TRUE(engine::PlayerPrefs::Open((dataDir / "prefs.db").string()));
    // The default of -1 tells a key that was not stored from a stored 0; each value expected in
    // the table is positive, so a missing key fails.
    for (const KeptInt& p : flow.prefs) EXPECT_EQ(engine::PlayerPrefs::GetInt(p.key, -1), p.value) << p.key;
    // The store is shared by the whole process, so it is closed before the next row opens its own
    // database. A failed EXPECT above still gets here.
    engine::PlayerPrefs::Close();
}

// The row's name serves as both test name and folder name, so it must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Flows, FinishingFlows,
    ::testing::Values(Flow{"home_cross_asks", {"finish_home_cross_asks.txt"}, {}},
                      Flow{"ad_question_dismissed", {"finish_ad_question_dismissed.txt"}, {{"gdpr", 1}}},
                      Flow{"delete_question_modal", {"finish_delete_question_modal.txt"}, {}},
                      Flow{"privacy_pages", {"finish_privacy_pages.txt"}, {}},
                      Flow{"language_keeps_place", {"finish_language_keeps_place.txt"}, {}},
                      Flow{"loss_back_key_keeps_run", {"finish_loss_back_key_keeps_run.txt"}, {{"l_europe_Flag", 3}}},
                      Flow{"pause_home_goes_home", {"finish_pause_home_goes_home.txt"}, {}},
                      Flow{"wrong_answer_next_pick_counts", {"finish_wrong_answer_next_pick_counts.txt"}, {{"l_europe_Flag", 2}}},
                      Flow{"hint_without_coins", {"finish_hint_without_coins.txt"}, {}, 0},
                      Flow{"interstitial_between_popups", {"finish_interstitial_between_popups.txt"}, {}},
                      Flow{"delete_keeps_settings",
                           {"finish_delete_keeps_settings.txt"},
                           {{"theme", 1}, {"confirmed", 1}, {"gdpr", 1}, {"lang_chosen", 1}}}),
    [](const ::testing::TestParamInfo<Flow>& info) { return std::string(info.param.name); });

// Flows whose outcome is a layout, read from the dump the script ends with: a
// path's line, and its rectangle when it is shown.
struct Dumped {
    // Kept apart from `active` because an object can be listed while hidden: some checks need it
    // shown, others need it gone altogether.
    bool found = false;
    bool active = false;
    engine::Rect rect;
};

// Looks up the first line for exactly this path. A path that is not listed gives a result with
// both flags false.
Dumped Find(const std::string& dump, const std::string& path) {
    Dumped d;
    const std::string head = path + " [";
    // The newline ties the match to the start of a line, and the " [" in the head ends the path,
    // so looking for ".../Panel" does not stop at ".../Panel/Offers".
    std::size_t at = dump.find("\n" + head);
    if (at == std::string::npos) return d;
    // Starts after the matched newline, or it would find that one again. On a last line without a
    // newline, substr cuts the length down to what is left.
    const std::size_t end = dump.find('\n', at + 1);
    const std::string line = dump.substr(at + 1, end - at - 1);
    d.found = true;
    // Searching backwards from position 0 can match only there, which makes this a "starts with"
    // test.
    d.active = line.rfind(head + "active]", 0) == 0;
    // For example " rect=10,20,300x40" gives x 10, y 20, width 300 and height 40. A line without
    // it leaves the rectangle at its defaults.
    const std::size_t r = line.find(" rect=");
    if (r != std::string::npos)
        std::sscanf(line.c_str() + r, " rect=%f,%f,%fx%f", &d.rect.x, &d.rect.y, &d.rect.width,
                    &d.rect.height);
    return d;
}

// The comparisons are strict, so rectangles that merely touch do not overlap: with x ranges 0 to
// 100 and 100 to 200, 100 < 100 is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

struct DumpFlow {
    const char* name;
    const char* script;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work from
    // the dump alone.
    void (*check)(const std::string& dump);
};

class DumpFlows : public ::testing::TestWithParam<DumpFlow> {};

TEST_P(DumpFlows, PassOnTheRealGame) {
    const DumpFlow& flow = GetParam();
    // The parent folder is shared with FinishingFlows, so names must differ across both tables, or
    // one test would wipe the other's data.
    const fs::path dataDir = fs::path(testpaths::kBinaryDir) / "finishing-scripts" / flow.name;
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    const fs::path file = fs::path(testpaths::kTestDir) / "scripts_menus" / flow.script;
    const auto r = testsupport::RunGame(
        dataDir.string(), "--headless --seed 1 --check-layout --script '" + file.string() + "'");
    // Checked before the dump is read, since a script that stopped early may not have reached its
    // end.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    flow.check(r.output);
}

INSTANTIATE_TEST_SUITE_P(
    Dumps, DumpFlows,
    ::testing::Values(
        DumpFlow{"prompt_off_map", "finish_prompt_off_map.txt",
                 [](const std::string& dump) {
                     const Dumped bubble = Find(dump, "GameCanvas/Level/EducationTextField");
                     const Dumped map = Find(dump, "GameCanvas/Level/MapQuestion/View");
                     // Both must be on screen first: comparing rectangles that were never filled
                     // in would prove nothing.
                     ASSERT_TRUE(bubble.active && map.active) << dump;
                     EXPECT_FALSE(Overlap(bubble.rect, map.rect))
                         << "the hints bubble covers the map";
                 }},
        DumpFlow{"prompt_off_letters", "finish_prompt_off_letters.txt",
                 [](const std::string& dump) {
                     const Dumped bubble = Find(dump, "GameCanvas/Level/EducationTextField");
                     ASSERT_TRUE(bubble.active) << dump;
                     for (int i = 1; i < 16; ++i) {
                         const std::string tile = "GameCanvas/Level/Letters/Board/Letter[" + std::to_string(i) + "]";
                         const Dumped letter = Find(dump, tile);
                         ASSERT_TRUE(letter.active) << tile;
                         EXPECT_FALSE(Overlap(bubble.rect, letter.rect)) << "the letter prompt covers " << tile;
                     }
                 }},
        DumpFlow{"prompt_goes_with_answer", "finish_prompt_goes_with_answer.txt",
                 [](const std::string& dump) {
                     // Shows that the answer was accepted; without this, a dump of some other
                     // screen would also lack the prompt and pass.
                     ASSERT_TRUE(Find(dump, "GameCanvas/Popups/WinPopup").active) << dump;
                     // Tests `found`, not `active`: the prompt has to be gone from the dump, and
                     // being hidden is not enough.
                     EXPECT_FALSE(Find(dump, "GameCanvas/Level/EducationTextField").found)
                         << "the letter prompt outlived its answered question";
                     EXPECT_FALSE(Find(dump, "GameCanvas/Level/EducationArrow").found);
                 }},
        DumpFlow{"hints_window_fits", "finish_hints_window_fits.txt",
                 [](const std::string& dump) {
                     const std::string panel = "GameCanvas/Popups/HintsPopup/Panel";
                     const Dumped window = Find(dump, panel);
                     const Dumped lastHint = Find(dump, panel + "/Buttons/Hint3");
                     const Dumped offers = Find(dump, panel + "/Offers");
                     // Here yMin is the lower edge, as y grows upwards. A last hint ending at 300
                     // above offers topping out at 250 leaves a gap of 50, within the limit of 60.
                     ASSERT_TRUE(window.active && lastHint.active && offers.active) << dump;
                     // A row's gap between the hints and the offers, and as much under the offers.
                     EXPECT_LE(lastHint.rect.yMin() - offers.rect.yMax(), 60.f);
                     EXPECT_LE(offers.rect.yMin() - window.rect.yMin(), 80.f);
                 }}),
    [](const ::testing::TestParamInfo<DumpFlow>& info) { return std::string(info.param.name); });

}  // namespace
