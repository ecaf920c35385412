// The real geoquiz binary in a window on a virtual X server (Xvfb), started the
// way a player starts it:
// - ReturnStartToHomeTap: a return start (language chosen before), from the
//   process start to the first frame in which a tap on the home screen lands;
// - FirstStartToLanguagePopup: a first start, to the first frame in which the
//   language popup takes a tap;
// - IdleHome: CPU time of 10 s on the home screen with nothing happening, in
//   percent of one core (from /proc/<pid>/stat);
// - PeakMemory: peak resident memory of a run through the four question modes
//   and the learn screen.
// Counters hold the figures; the benchmark's own time is the whole run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path Binary() { return fs::read_symlink("/proc/self/exe").parent_path() / "geoquiz"; }

fs::path Scratch(const std::string& what) {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("geoquiz_bench_window_" + what + "_" + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

// One Xvfb for the whole program, stopped by its own process id.
struct XServer {
    pid_t pid = -1;
    std::string display;
    XServer() {
        for (int n = 90 + static_cast<int>(::getpid() % 50); n < 200; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (fs::exists(lock)) continue;
            display = ":" + std::to_string(n);
            pid = ::fork();
            if (pid == 0) {
                const int quiet = ::open("/dev/null", O_WRONLY);
                ::dup2(quiet, 1);
                ::dup2(quiet, 2);
                ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                         static_cast<char*>(nullptr));
                ::_exit(127);
            }
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 200 && !fs::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return;
        }
    }
    ~XServer() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

XServer& X() {
    static XServer x;
    return x;
}

struct Run {
    pid_t pid = -1;
    int out = -1;
    Clock::time_point start;
};

// Starts the game in a window with its stdout on a pipe.
Run Spawn(const std::vector<std::string>& args) {
    const std::string display = X().display;  // started here, never in the child
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    Run r;
    r.start = Clock::now();
    r.pid = ::fork();
    if (r.pid == 0) {
        ::dup2(fds[1], 1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 2);
        ::close(fds[0]);
        ::setenv("DISPLAY", display.c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string bin = Binary().string();
        std::vector<char*> argv{const_cast<char*>(bin.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(bin.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    r.out = fds[0];
    return r;
}

// Seconds from the start to the first byte the game writes to stdout; then waits
// for the end of the run. Peak memory of the run in KiB goes to `maxRssKiB`.
double SecondsToFirstOutput(Run r, long* maxRssKiB = nullptr) {
    char buf[4096];
    double seconds = -1;
    ssize_t n = 0;
    while ((n = ::read(r.out, buf, sizeof buf)) > 0) {
        if (seconds < 0) seconds = std::chrono::duration<double>(Clock::now() - r.start).count();
    }
    ::close(r.out);
    int status = 0;
    rusage usage{};
    ::wait4(r.pid, &status, 0, &usage);
    if (maxRssKiB) *maxRssKiB = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return seconds;
}

fs::path WriteScript(const fs::path& dir, const std::string& name, const std::string& text) {
    const fs::path p = dir / name;
    std::ofstream(p) << text;
    return p;
}

const char* kHome = "\"#main_canvas/HomeScreen/Region_europe\"";
// A first start opens with the privacy notice; the language popup follows its answers.
const char* kLanguage =
    "\"#main_canvas/GenericPopupContainer/Wrapper/ScrollView/Viewport/Content/GdprConfirmPopup/Confirm\"";

std::string WaitUsable(const std::string& path) {
    return "wait-for \"#main_canvas/MyLoadScreen\" inactive timeout 30\n"
           "wait-for " + path + " interactable timeout 30\n";
}

// A data folder in which the language has been chosen and the privacy popups answered.
fs::path ReturningPlayer(const fs::path& scripts) {
    const fs::path data = Scratch("data");
    const fs::path prep = WriteScript(scripts, "prep.txt",
                                      "set-pref lang_chosen int 1\nset-pref language string english\n"
                                      "set-pref confirmed int 1\nset-pref gdpr int 1\nquit\n");
    Run r = Spawn({"--headless", "--data-dir", data.string(), "--script", prep.string()});
    SecondsToFirstOutput(r);
    return data;
}

void Median(benchmark::State& state, std::vector<double> v, const char* name, double scale) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    state.counters[name] = v[v.size() / 2] * scale;
}

void BM_ReturnStartToHomeTap(benchmark::State& state) {
    const fs::path scripts = Scratch("scripts");
    const fs::path script = WriteScript(scripts, "home.txt", WaitUsable(kHome) + "dump-tree\nquit\n");
    const fs::path data = ReturningPlayer(scripts);
    std::vector<double> seconds;
    for (auto _ : state) {
        const double s = SecondsToFirstOutput(Spawn({"--data-dir", data.string(), "--script", script.string()}));
        if (s < 0) {
            state.SkipWithError("the game did not reach the home screen");
            break;
        }
        seconds.push_back(s);
    }
    Median(state, seconds, "median_s", 1);
    fs::remove_all(data);
    fs::remove_all(scripts);
}
BENCHMARK(BM_ReturnStartToHomeTap)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstStartToLanguagePopup(benchmark::State& state) {
    const fs::path scripts = Scratch("scripts");
    const fs::path script = WriteScript(scripts, "lang.txt", WaitUsable(kLanguage) + "dump-tree\nquit\n");
    std::vector<double> seconds;
    for (auto _ : state) {
        const fs::path data = Scratch("data");
        const double s = SecondsToFirstOutput(Spawn({"--data-dir", data.string(), "--script", script.string()}));
        fs::remove_all(data);
        if (s < 0) {
            state.SkipWithError("the game did not show the language popup");
            break;
        }
        seconds.push_back(s);
    }
    Median(state, seconds, "median_s", 1);
    fs::remove_all(scripts);
}
BENCHMARK(BM_FirstStartToLanguagePopup)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The plain game (no script) on the home screen: 3 s to settle, then 10 s measured.
void BM_IdleHome(benchmark::State& state) {
    const fs::path scripts = Scratch("scripts");
    const fs::path data = ReturningPlayer(scripts);
    std::vector<double> percent;
    for (auto _ : state) {
        Run r = Spawn({"--data-dir", data.string()});
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double c0 = CpuSeconds(r.pid);
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double c1 = CpuSeconds(r.pid);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        ::kill(r.pid, SIGTERM);
        SecondsToFirstOutput(r);
        percent.push_back(100.0 * (c1 - c0) / wall);
    }
    Median(state, percent, "cpu_percent", 1);
    fs::remove_all(data);
    fs::remove_all(scripts);
}
BENCHMARK(BM_IdleHome)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// From a first start through the language popup, one question of each mode and
// the learn screen.
void BM_PeakMemory(benchmark::State& state) {
    const fs::path scripts = Scratch("scripts");
    // The menu scene comes back on the category list it was left from.
    std::string text = WaitUsable(kLanguage) + "tap " + kLanguage + "\n" + WaitUsable(kHome) + "tap " + kHome + "\n";
    for (int i = 0; i < 4; ++i) {
        const std::string button = "\"#main_canvas/CategoryScreen/List/CategoryButton[" + std::to_string(i) + "]\"";
        text += WaitUsable(button) + "tap " + button + "\nwait 2\nload-scene 0\n";
    }
    text += WaitUsable("\"#main_canvas/TabBar/LearnTab\"") + "tap \"#main_canvas/TabBar/LearnTab\"\nwait 1\n";
    text += "dump-tree\nquit\n";
    const fs::path script = WriteScript(scripts, "modes.txt", text);
    std::vector<double> mib;
    for (auto _ : state) {
        const fs::path data = Scratch("data");
        long kib = 0;
        const double s = SecondsToFirstOutput(Spawn({"--data-dir", data.string(), "--script", script.string()}), &kib);
        fs::remove_all(data);
        if (s < 0) {
            state.SkipWithError("the run through the modes failed");
            break;
        }
        mib.push_back(static_cast<double>(kib) / 1024.0);
    }
    Median(state, mib, "peak_MiB", 1);
    fs::remove_all(scripts);
}
BENCHMARK(BM_PeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
