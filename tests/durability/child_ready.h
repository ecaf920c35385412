#pragma once
// A killed child's start is not what these tests are about: the child marks
// its folder once it is playing, and the parent times its random kill from
// then, so a slow start (a loaded machine, a sanitizer build) does not turn
// every round into a kill during start-up.
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace quiz::testing {

inline std::filesystem::path ReadyMark(const std::filesystem::path& data) { return data / "child_ready"; }

inline void MarkReady(const std::filesystem::path& data) { std::ofstream(ReadyMark(data)) << "ready\n"; }

// Waits until the child marked its folder; false when it ended first or
// took longer than a minute.
inline bool WaitUntilReady(const std::filesystem::path& data, pid_t child) {
    for (int waited = 0; waited < 60'000; waited += 2) {
        if (std::filesystem::exists(ReadyMark(data))) return true;
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace quiz::testing
