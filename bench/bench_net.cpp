// A 10 MB download from a loopback server while frames keep running: how long the
// per-frame poll takes (the main thread's share) and how long the whole transfer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/frame_hooks.h"
#include "engine/net/web_request.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::WebRequest;

int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// python3's static file server on 127.0.0.1, serving one 10 MB file.
struct Server {
    fs::path root;
    pid_t pid = 0;
    std::string url;
    bool ready = false;

    Server() {
        std::string pattern = (fs::temp_directory_path() / "geoquiz-netbench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        std::ofstream(root / "big.bin", std::ios::binary) << std::string(10 * 1024 * 1024, 'q');
        const std::string port = std::to_string(FreeLoopbackPort());
        std::string dir = root.string();
        std::vector<std::string> args = {"python3", "-m", "http.server", port, "--bind", "127.0.0.1", "--directory", dir};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        url = "http://127.0.0.1:" + port + "/big.bin";
        engine::WebRequestOptions quick;
        quick.timeoutMs = 500;
        for (int i = 0; pid && i < 100 && !ready; ++i) {
            ready = WebRequest::HeadBlocking(url, quick).ok;
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~Server() {
        if (pid) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void BM_Download10MBWhileFramesRun(benchmark::State& state) {
    Server server;
    if (!server.ready) {
        state.SkipWithError("loopback server did not start");
        return;
    }
    double longestPollMs = 0, polls = 0, pollMsTotal = 0;
    for (auto _ : state) {
        auto op = WebRequest::Get(server.url);
        while (!op.IsDone()) {
            const auto start = std::chrono::steady_clock::now();
            engine::FrameHooks::RunAll();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            longestPollMs = std::max(longestPollMs, ms);
            pollMsTotal += ms;
            ++polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the rest of the frame
        }
        if (!op.Result().ok || op.Result().body.size() != 10u * 1024 * 1024) state.SkipWithError("download failed");
    }
    state.counters["longest_poll_ms"] = longestPollMs;
    state.counters["mean_poll_ms"] = polls > 0 ? pollMsTotal / polls : 0;
    state.counters["frames"] = polls / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Download10MBWhileFramesRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
