// A player buying coin packs while the game is killed at random moments, some of
// them between the store taking the payment and the game paying it out, and
// between the payout and the store hearing of it. After every kill a new start
// pays what is owed: the coins are then exactly those of the packs the store
// took payment for, never more, never fewer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "core/save_manager.h"
#include "engine/services/store.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/player_prefs.h"
#include "monetization/iap_controller.h"
#include "durability/child_ready.h"
#include "play_scene/scene_fixture.h"

namespace quiz::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBuyerDirVariable = "GEOQUIZ_BUYER_DIR";
constexpr const char* kBuyerModeVariable = "GEOQUIZ_BUYER_MODE";  // "buy" or "start"
constexpr const char* kBuyerSeedVariable = "GEOQUIZ_BUYER_SEED";
constexpr int kStartCoins = 100;
const std::map<std::string, int> kPacks = {
    {"geoquiz.coins.small", 500}, {"geoquiz.coins.medium", 1500}, {"geoquiz.coins.large", 5000}};

class BuyingChild : public SceneFixture {
  protected:
    // The game as a start finds it: preferences, progress and the store's ledger
    // in `data`, the purchase controller started (it takes what the store
    // delivers again).
    void StartIn(const fs::path& data) {
        ASSERT_TRUE(engine::PlayerPrefs::Open((data / "prefs.db").string()).ok());
        settings->startCoins = kStartCoins;
        settings->inAppProducts.clear();
        for (const auto& [id, coins] : kPacks)
            settings->inAppProducts.push_back({id, coins, "", "", ""});
        gc->CreateSaveManager((data / "saves.json").string());
        gc->SetInAppProducts(settings->inAppProducts);
        engine::Store::Reset();
        engine::Store::SetLedgerPath((data / "store_ledger.json").string());
        iap = gc->gameObject()->AddComponent<IAPController>();
        h.StepFrames(2);
    }
    IAPController* iap = nullptr;
};

// Runs only as a child of the test below. "start": a start of the game and a
// clean quit. "buy": buys packs for ever, and now and then dies on its own at
// the two moments a timer would rarely hit.
TEST_F(BuyingChild, BuysUntilKilled) {
    const char* folder = std::getenv(kBuyerDirVariable);
    const char* mode = std::getenv(kBuyerModeVariable);
    if (!folder || !mode) GTEST_SKIP() << "started by KilledWhileBuying only";
    StartIn(folder);
    if (std::string(mode) == "start") {
        engine::FileWriter::Flush();
        engine::PlayerPrefs::Close();
        return;
    }
    MarkReady(folder);
    std::mt19937 random(static_cast<unsigned>(std::atoi(std::getenv(kBuyerSeedVariable))));
    std::uniform_int_distribution<int> die(0, 29);
    engine::Store::beforeDeliver = [&](const engine::StoreLedgerEntry&) {
        if (die(random) == 0) ::raise(SIGKILL);  // paid, not paid out
    };
    engine::Store::beforeConfirm = [&](const engine::StoreLedgerEntry&) {
        if (die(random) == 0) ::raise(SIGKILL);  // paid out, the store not told
    };
    std::uniform_int_distribution<int> pick(0, static_cast<int>(kPacks.size()) - 1);
    for (;;) {
        auto it = kPacks.begin();
        std::advance(it, pick(random));
        iap->BuyProductID(it->first);
        engine::Store::AnswerBuy();
        h.StepFrames(1);
    }
}

struct DiskState {
    int coins = 0;
    int paid = 0;         // coins of every payment in the ledger
    int unconfirmed = 0;  // payments the store still delivers again
    int payments = 0;
};

DiskState ReadBack(const fs::path& data) {
    DiskState s;
    engine::Store::SetLedgerPath((data / "store_ledger.json").string());
    for (const auto& e : engine::Store::ReadLedger().entries) {
        s.paid += kPacks.at(e.productId);
        s.unconfirmed += !e.confirmed;
        ++s.payments;
    }
    engine::Store::SetLedgerPath({});
    EXPECT_TRUE(engine::PlayerPrefs::Open((data / "prefs.db").string()).ok());
    GameSettings settings;
    settings.startCoins = kStartCoins;
    SaveManager store(&settings, (data / "saves.json").string());
    s.coins = store.GetCoins();
    engine::PlayerPrefs::Close();
    return s;
}

pid_t StartChild(const fs::path& data, const char* mode, int seed) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::setenv(kBuyerDirVariable, data.c_str(), 1);
    ::setenv(kBuyerModeVariable, mode, 1);
    ::setenv(kBuyerSeedVariable, std::to_string(seed).c_str(), 1);
    if (FILE* quiet = std::fopen("/dev/null", "w")) {
        ::dup2(::fileno(quiet), 1);
        ::dup2(::fileno(quiet), 2);
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* argv[] = {"/proc/self/exe", "--gtest_filter=BuyingChild.BuysUntilKilled", nullptr};
    ::execv("/proc/self/exe", const_cast<char* const*>(argv));
    ::_exit(127);
}

TEST(KilledWhileBuying, CoinsMatchThePaymentsAfterEveryStart) {
    if (std::getenv(kBuyerDirVariable)) GTEST_SKIP();
    const fs::path data =
        fs::temp_directory_path() / ("geoquiz_buyer_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delayMs(0, 270);
    constexpr int kRounds = 30;
    int owedAtKill = 0;  // kills that left a payment not yet paid out or not confirmed
    for (int round = 0; round < kRounds; ++round) {
        fs::remove(ReadyMark(data));
        const pid_t buyer = StartChild(data, "buy", round + 1);
        ASSERT_GT(buyer, 0);
        ASSERT_TRUE(WaitUntilReady(data, buyer)) << "the buyer never started buying in round " << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(buyer, SIGKILL);
        int status = 0;
        ::waitpid(buyer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the buyer ended on its own in round " << round;

        const DiskState killed = ReadBack(data);
        ASSERT_LE(killed.coins, kStartCoins + killed.paid)
            << "round " << round << ": paid out more than was paid";
        owedAtKill += killed.unconfirmed > 0;

        const pid_t start = StartChild(data, "start", 0);
        ASSERT_GT(start, 0);
        ::waitpid(start, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the start failed in round " << round;
        const DiskState after = ReadBack(data);
        ASSERT_EQ(after.payments, killed.payments) << "a start took no payment";
        EXPECT_EQ(after.unconfirmed, 0)
            << "round " << round << ": the start finished every payment";
        ASSERT_EQ(after.coins, kStartCoins + after.paid)
            << "round " << round << ": " << after.payments << " payments, coins " << after.coins;
    }
    const DiskState last = ReadBack(data);
    std::printf("%d payments over %d kills, %d kills left a payment open\n", last.payments, kRounds,
                owedAtKill);
    EXPECT_GT(last.payments, kRounds) << "the buyer hardly bought: the kills proved little";
    EXPECT_GT(owedAtKill, 0) << "no kill fell inside a purchase";
    fs::remove_all(data);
}

}  // namespace
}  // namespace quiz::testing
