/*
 * Builds one shell command line, runs it through popen, and gathers what the child prints until
 * end of file; pclose then gives the status.
 */
#include "support/run_game.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "support/test_paths.h"

namespace testsupport {

RunResult RunGame(const std::string& dataDir, const std::string& args, const std::string& env) {
    const std::string cmd = env + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(testpaths::kGameExe) +
                            "' --data-dir '" + dataDir + "' " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    // Without a child process the result keeps its defaults: exit code -1, empty output.
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testsupport
