// Plays the real game through its automation scripts: each chain of scripts
// runs in a fresh data folder, the later ones seeing what the earlier left.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunScript(const fs::path& dataDir, const fs::path& script) {
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(testpaths::kGameExe) +
                            "' --headless --seed 1 --data-dir '" + dataDir.string() + "' --script '" +
                            script.string() + "' 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct Chain {
    const char* name;
    std::vector<const char*> scripts;
};

class MenuScripts : public ::testing::TestWithParam<Chain> {};

TEST_P(MenuScripts, PassOnTheRealGame) {
    const Chain& chain = GetParam();
    const fs::path dataDir = fs::path(testpaths::kBinaryDir) / "menu-scripts" / chain.name;
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    for (const char* script : chain.scripts) {
        SCOPED_TRACE(script);
        const RunResult r = RunScript(dataDir, fs::path(testpaths::kTestDir) / "scripts_menus" / script);
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flows, MenuScripts,
    ::testing::Values(Chain{"resume", {"first_start_plays_three.txt", "restart_resumes_at_four.txt"}},
                      Chain{"loss", {"three_mistakes_restart.txt"}},
                      Chain{"completion", {"complete_small_category.txt"}}),
    [](const ::testing::TestParamInfo<Chain>& info) { return std::string(info.param.name); });

}  // namespace
