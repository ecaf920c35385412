// Runs the automation scripts in this folder through the real geoquiz binary:
// those at the top must pass, those under fail/ must exit non-zero and say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

using testsupport::RunResult;

// Each call gets a data folder of its own: the cases run as parallel processes.
RunResult RunGame(const std::string& args) {
    TempDir data("geoquiz-scripts");
    return testsupport::RunGame(data.path(), args);
}

std::vector<fs::path> Scripts(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".txt") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

const fs::path kScripts = fs::path(testpaths::kTestDir) / "scripts";

TEST(ScriptsTest, PassingScriptsExitZero) {
    const auto scripts = Scripts(kScripts);
    ASSERT_FALSE(scripts.empty());
    for (const auto& s : scripts) {
        SCOPED_TRACE(s.filename().string());
        const RunResult r = RunGame("--headless --seed 1 --script '" + s.string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
}

TEST(ScriptsTest, FailingScriptsExitNonZeroNamingTheLine) {
    const auto scripts = Scripts(kScripts / "fail");
    ASSERT_FALSE(scripts.empty());
    for (const auto& s : scripts) {
        SCOPED_TRACE(s.filename().string());
        const RunResult r = RunGame("--headless --script '" + s.string() + "'");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("script failed: " + s.string() + ":"), std::string::npos) << r.output;
    }
}

TEST(ScriptsTest, TheAppDumpsItsTreeAndRejectsABadCommandLine) {
    const RunResult dump = RunGame("--headless --frames 3 --dump-tree");
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    EXPECT_NE(dump.output.find("[active]"), std::string::npos) << dump.output;

    // Without --frames the dump waits for the first screen a player can use: on a
    // first start, the privacy notice over the home screen, loading gone.
    const RunResult settled = RunGame("--headless --dump-tree");
    EXPECT_EQ(settled.exitCode, 0) << settled.output;
    EXPECT_NE(settled.output.find("GdprConfirmPopup/Confirm [active] Image, Button, LayoutElement interactable=yes"), std::string::npos)
        << settled.output;
    EXPECT_EQ(settled.output.find("LoadingScreen"), std::string::npos) << "the loading screen is still there";

    const RunResult bad = RunGame("--headless --size big");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--size"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("usage:"), std::string::npos) << bad.output;

    const RunResult missing = RunGame("--headless --script /nonexistent/script.txt");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot read the script"), std::string::npos) << missing.output;
}

}  // namespace
