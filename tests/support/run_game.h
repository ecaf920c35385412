#pragma once
// Runs the real geoquiz binary as a child process, the way a player or CI would.
#include <string>

namespace testsupport {

struct RunResult {
    int exitCode = -1;  // -1 when the game did not exit normally
    std::string output;  // stdout and stderr together
};

// Starts geoquiz on SDL's offscreen and dummy drivers with the given data folder
// and extra arguments (already quoted as a shell would need them).
// `env` is put before the command as is ("NAME=value ...").
RunResult RunGame(const std::string& dataDir, const std::string& args, const std::string& env = "");

}  // namespace testsupport
