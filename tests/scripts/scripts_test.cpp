// Runs the automation scripts in this folder through the real geoquiz binary:
// those at the top must pass, those under fail/ must exit non-zero and say why.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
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
        const RunResult r = RunGame("--headless --seed 1 --check-layout --script '" + s.string() + "'");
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

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DesktopWindow, WithoutADisplayTheGameSaysSoInOneLineAndFails) {
    TempDir data("geoquiz-nodisplay");
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20 '" +
                            std::string(testpaths::kGameExe) + "' --data-dir '" + data.path() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << out << "(124: it kept running without a window)";
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
}

TEST(DesktopWindow, ComesBackAtTheSizeAndPlaceItWasLeft) {
    TempDir data("geoquiz-window");
    const fs::path file = fs::path(data.path()) / "window.json";
    {
        std::ofstream(file) << "{\"x\": 40, \"y\": 30, \"w\": 600, \"h\": 900}\n";
    }
    // A real window: the off-screen driver's GL modules are unloaded at exit, so
    // their caches would show as leaks no suppression can name.
    const std::string env = "ASAN_OPTIONS=detect_leaks=0";
    const RunResult kept = testsupport::RunGame(data.path(), "--backend window --frames 2 --dump-tree", env);
    ASSERT_EQ(kept.exitCode, 0) << kept.output;
    EXPECT_EQ(ReadText(file), "{\"x\": 40, \"y\": 30, \"w\": 600, \"h\": 900}\n");
    // A size given on the command line wins, and is what the next start finds.
    const RunResult sized =
        testsupport::RunGame(data.path(), "--backend window --size 500x800 --frames 2 --dump-tree", env);
    ASSERT_EQ(sized.exitCode, 0) << sized.output;
    EXPECT_NE(ReadText(file).find("\"w\": 500, \"h\": 800"), std::string::npos) << ReadText(file);
}

}  // namespace
