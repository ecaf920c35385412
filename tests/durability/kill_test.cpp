// A player answering right while the game is killed at random moments: after
// every kill, what a new start would load holds the coins of every answer the
// stored queue counts, the memory records of exactly those answers, and every
// file still reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "content/level_data.h"
#include "core/memory_records.h"
#include "core/save_manager.h"
#include "engine/storage/player_prefs.h"
#include "play/chose_an_answer_manager.h"
#include "play/level_state_controller.h"
#include "durability/child_ready.h"
#include "play_scene/scene_fixture.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildDirVariable = "GEOQUIZ_KILL_CHILD_DIR";
constexpr const char* kCategory = "all_Flag";
constexpr int kStartCoins = 100;

class AnsweringChild : public SceneFixture {};

// Runs only as the child of the test below: answers right for ever, straight
// from one question to the next, with its progress in the folder it is given.
TEST_F(AnsweringChild, AnswersRightUntilKilled) {
    const char* folder = std::getenv(kChildDirVariable);
    if (!folder) GTEST_SKIP() << "started by KilledWhileAnswering only";
    const fs::path data(folder);
    ASSERT_TRUE(engine::PlayerPrefs::Open((data / "prefs.db").string()).ok());
    settings->startCoins = kStartCoins;
    gc->CreateSaveManager((data / "saves.json").string());
    SetCategory(kCategory, 40);
    for (bool first = true;; first = false) {
        OpenGame(3.f);
        if (first) MarkReady(data);
        auto* right = RightAnswer();
        auto* mc = quiz::testing::ShownPart(&quiz::ScreenParts::options).get();
        if (!right || !mc || mc->currentLevelIndex + 2 >= static_cast<int>(mc->levels.size())) {
            h.Step(0.1f);  // near the end: wait for the parent to start over
            continue;
        }
        Tap(right);
        h.StepFrames(2);
    }
}

struct DiskState {
    bool readable = true;
    int answered = 0;
    int coins = 0;
    int queueLength = 0;
    int remembered = 0;  // answers the memory records count
};

// What the next start of the game would find.
DiskState ReadBack(const fs::path& data) {
    DiskState s;
    if (!engine::PlayerPrefs::Open((data / "prefs.db").string()).ok()) {
        s.readable = false;
        return s;
    }
    if (auto queue = QuestionQueueStore::Load(kCategory)) {
        s.answered = queue->CurrentLevelIndex;
        s.queueLength = static_cast<int>(queue->Levels.size());
    } else if (engine::PlayerPrefs::HasKey(QuestionQueueStore::Key(kCategory))) {
        s.readable = false;
    }
    GameSettings settings;
    settings.startCoins = kStartCoins;
    SaveManager store(&settings, (data / "saves.json").string());
    if (!store.LastSetAsidePath().empty()) s.readable = false;
    s.coins = store.GetCoins();
    for (const auto& [place, record] : MemoryRecords::Load(QuizMode::Flag)) s.remembered += record.answers;
    engine::PlayerPrefs::Close();
    return s;
}

TEST(KilledWhileAnswering, CoinsNeverLagTheStoredProgress) {
    if (std::getenv(kChildDirVariable)) GTEST_SKIP();
    const fs::path data = fs::temp_directory_path() / ("geoquiz_kill_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMs(0, 360);
    constexpr int kRounds = 60;
    int answeredTotal = 0;
    for (int round = 0; round < kRounds; ++round) {
        fs::remove(ReadyMark(data));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv(kChildDirVariable, data.c_str(), 1);
            if (FILE* quiet = std::fopen("/dev/null", "w")) {
                ::dup2(::fileno(quiet), 1);
                ::dup2(::fileno(quiet), 2);
            }
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            const char* argv[] = {"/proc/self/exe", "--gtest_filter=AnsweringChild.AnswersRightUntilKilled", nullptr};
            ::execv("/proc/self/exe", const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ASSERT_TRUE(WaitUntilReady(data, child)) << "the child never started playing in round " << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own in round " << round;

        const DiskState s = ReadBack(data);
        ASSERT_TRUE(s.readable) << "round " << round;
        ASSERT_EQ(s.coins, kStartCoins + 10 * s.answered)
            << "round " << round << ": " << s.answered << " answers stored";
        ASSERT_EQ(s.remembered, s.answered) << "round " << round << ": the memory records left the coins";
        answeredTotal += s.answered;
        if (s.queueLength > 0 && s.answered + 3 >= s.queueLength) {
            fs::remove_all(data);
            fs::create_directories(data);
        }
    }
    std::printf("%d answers stored over %d kills\n", answeredTotal, kRounds);
    EXPECT_GT(answeredTotal, kRounds) << "the child hardly answered: the kills proved little";
    fs::remove_all(data);
}

}  // namespace
}  // namespace quiz::testing
