// A player watching rewarded videos one after another while the game is killed
// at random moments, checkpoints of the preference store included. Every reward
// the log reports as paid is on disk after the kill (coins and the waiting period
// it started), and none is there twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "ads/ads_fixture.h"
#include "core/save_manager.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/services/ad_simulation.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "monetization/rewarded_ad_button.h"

namespace quiz::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWatcherDirVariable = "GEOQUIZ_WATCHER_DIR";
constexpr const char* kPaidLine = "Rewarded video paid; the reward is kept";
constexpr int kStartCoins = 100;

constexpr const char* kButton = R"({"name": "Video", "rect": {"size": [600, 150]},
    "components": [{"type": "Image"}, {"type": "Button"},
                   {"type": "RewardedAdButton", "noConnection": "@Loading", "timer": "@Timer"}],
    "children": [{"name": "Loading", "active": false},
                 {"name": "Timer", "active": false}]})";

class WatchingChild : public AdsFixture {};

// Runs only as the child of the test below: presses the video button whenever
// it is usable and watches the video to its end, for ever, with its progress in
// the folder it is given.
TEST_F(WatchingChild, WatchesVideosUntilKilled) {
    const char* folder = std::getenv(kWatcherDirVariable);
    if (!folder) GTEST_SKIP() << "started by KilledWhileWatching only";
    const fs::path data(folder);
    engine::Log::SetPrintEnabled(true);
    engine::Log::SetMinimumPrintLevel(engine::LogLevel::Info);
    ASSERT_TRUE(engine::PlayerPrefs::Open((data / "prefs.db").string()).ok());
    settings->startCoins = kStartCoins;
    settings->delayBetweenAds = "00:00:00.3";
    gc->CreateSaveManager((data / "saves.json").string());
    auto quick = FastSimulation();
    quick.videoSeconds = 0.3;
    quick.closeDelay = 0.1;
    engine::AdSimulation::Pin(quick);
    EnterScene("_GameScene");
    StartAds();
    auto prefab = engine::Prefab::Parse(kButton, "templates/video_button.json");
    ASSERT_TRUE(prefab.ok()) << prefab.error();
    auto* button = (*prefab)->Instantiate(h.Find("Canvas"))->GetComponent<RewardedAdButton>();
    h.StepFrames(2);
    for (int video = 1;; ++video) {
        RunUntil([button] { return button->adButton && button->adButton->interactable(); }, 2.f);
        // Now and then a checkpoint, as a pause makes, so that kills land in those too.
        if (video % 3 == 0) engine::PlayerPrefs::Checkpoint();
        button->adButton->Press();
        AdsMister::instance->ShowRewardVideo();
        h.StepFrames(1);
        WatchVideo();
    }
}

struct DiskState {
    int coins = 0;
    std::string endTime;
};

// What the next start of the game would find.
DiskState ReadBack(const fs::path& data) {
    DiskState s;
    EXPECT_TRUE(engine::PlayerPrefs::Open((data / "prefs.db").string()).ok());
    s.endTime = engine::PlayerPrefs::GetString("endTime");
    GameSettings settings;
    settings.startCoins = kStartCoins;
    s.coins = SaveManager(&settings, (data / "saves.json").string()).GetCoins();
    engine::PlayerPrefs::Close();
    return s;
}

int PaidLines(const fs::path& log) {
    std::ifstream in(log);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(kPaidLine) != std::string::npos;
    return n;
}

TEST(KilledWhileWatching, EveryPaidRewardIsKeptOnce) {
    if (std::getenv(kWatcherDirVariable)) GTEST_SKIP();
    const fs::path data = fs::temp_directory_path() / ("geoquiz_watcher_" + std::to_string(::getpid()));
    const fs::path log = fs::temp_directory_path() / ("geoquiz_watcher_" + std::to_string(::getpid()) + ".log");
    fs::remove_all(data);
    fs::create_directories(data);
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> delayMs(300, 800);
    constexpr int kRounds = 24;
    DiskState before = ReadBack(data);
    int paidTotal = 0;
    int inFlight = 0;  // kills between keeping a reward and logging it
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv(kWatcherDirVariable, data.c_str(), 1);
            if (FILE* out = std::fopen(log.c_str(), "w")) {
                ::dup2(::fileno(out), 1);
                ::dup2(::fileno(out), 2);
            }
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            const char* argv[] = {"/proc/self/exe", "--gtest_filter=WatchingChild.WatchesVideosUntilKilled", nullptr};
            ::execv("/proc/self/exe", const_cast<char* const*>(argv));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own in round " << round;

        const int paid = PaidLines(log);
        const DiskState after = ReadBack(data);
        const int kept = (after.coins - before.coins) / AdsMister::kVideoCoins;
        ASSERT_EQ((after.coins - before.coins) % AdsMister::kVideoCoins, 0) << "round " << round;
        // A kill may fall between keeping a reward and logging it, never more.
        ASSERT_GE(kept, paid) << "round " << round << ": a reward the log reports paid was lost";
        ASSERT_LE(kept, paid + 1) << "round " << round << ": a reward was kept twice";
        if (kept > 0) {
            EXPECT_NE(after.endTime, before.endTime) << "round " << round << ": the waiting period was lost";
        }
        paidTotal += paid;
        inFlight += kept - paid;
        before = after;
    }
    std::printf("%d rewards logged over %d kills, %d kept but not yet logged\n", paidTotal, kRounds, inFlight);
    EXPECT_GT(paidTotal, kRounds) << "the child hardly watched: the kills proved little";
    fs::remove_all(data);
    fs::remove(log);
}

}  // namespace
}  // namespace quiz::testing
