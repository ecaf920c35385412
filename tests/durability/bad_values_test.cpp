// Stored values a start can meet that the game did not write as they are: a
// balance at or past the 32-bit limit, waiting-period ends that are no time, a
// region that is no region, a store ledger that does not read. Each comes back as
// the safe value; an unreadable one is reported once, naming its key, and a
// valid balance is never reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ads/ads_fixture.h"
#include "core/save_manager.h"
#include "engine/core/log.h"
#include "engine/services/store.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/player_prefs.h"
#include "monetization/rewarded_ad_button.h"
#include "pairs/pairs_content.h"

namespace quiz::testing {
namespace {

namespace fs = std::filesystem;

class BadValuesTest : public AdsFixture {
protected:
    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(DataDir() / name, std::ios::trunc) << text;
    }
    // A new start on the same folder: only what reached the disk is there.
    void Restart() {
        engine::FileWriter::Flush();
        engine::PlayerPrefs::Close();
        ASSERT_TRUE(engine::PlayerPrefs::Open((DataDir() / "prefs.db").string()).ok());
        gc->CreateSaveManager((DataDir() / "saves.json").string());
    }
    void WriteSaves(const std::string& json) {
        SaveManager::DropJournal();  // the committed copy would win over the file
        WriteFile("saves.json", json);
        Restart();
    }
    std::string Levels() const {
        std::string out;
        for (const auto& e : gc->GetSaveManager()->saveData.levelsInfo)
            out += e.directoryName + ":" + std::to_string(e.currentLevel) + " ";
        return out;
    }
};

TEST_F(BadValuesTest, EachComesBackSafeAndIsReportedOnce) {
    const std::string endTimeNoEnd = std::to_string(RewardedAdButton::kNoEnd);
    struct Case {
        const char* name;
        std::function<void()> store;
        // Read twice, as two screens (or two start-ups of one run) would.
        std::function<std::string()> read;
        std::string expected;
        const char* key;
        bool reported;  // the log names the key once; otherwise never
    };
    const Case cases[] = {
        {"a reward at the 32-bit limit saturates and survives a restart",
         [&] {
             WriteSaves(R"({"coinsCount": 2147483645, "levelsInfo": [{"directoryName": "europe_Flag", "currentLevel": 7}]})");
             gc->EarnCoins(10, false);
             gc->CommitCoins();
             Restart();
         },
         [&] { return std::to_string(gc->Coins()) + " " + Levels(); }, "2147483647 europe_Flag:7 ", "coinsCount", false},
        {"spending at the limit goes down from it",
         [&] {
             WriteSaves(R"({"coinsCount": 2147483647})");
             gc->SpendCoins2(250);
             gc->CommitCoins();
             Restart();
         },
         [&] { return std::to_string(gc->Coins()); }, "2147483397", "coinsCount", false},
        {"a stored balance past the limit is kept at the limit, progress and all",
         [&] { WriteSaves(R"({"coinsCount": 4294967306, "levelsInfo": [{"directoryName": "asia_Capital", "currentLevel": 3}]})"); },
         [&] { return std::to_string(gc->Coins()) + " " + Levels(); }, "2147483647 asia_Capital:3 ", "coinsCount", true},
        {"a balance written as a huge float likewise",
         [&] { WriteSaves(R"({"coinsCount": 1e30})"); }, [&] { return std::to_string(gc->Coins()); }, "2147483647",
         "coinsCount", true},
        {"an ordinary balance is left alone",
         [&] { WriteSaves(R"({"coinsCount": 123456})"); }, [&] { return std::to_string(gc->Coins()); }, "123456",
         "coinsCount", false},
        {"endTime beyond 64 bits: no waiting period",
         [] { engine::PlayerPrefs::SetString("endTime", "184467440737095516160"); },
         [] { return std::to_string(RewardedAdButton::ReadEndTime()); }, endTimeNoEnd, "endTime", true},
        {"endTime before 1970 is no time",
         [] { engine::PlayerPrefs::SetString("endTime", "-5"); },
         [] { return std::to_string(RewardedAdButton::ReadEndTime()); }, endTimeNoEnd, "endTime", true},
        {"endTime in words", [] { engine::PlayerPrefs::SetString("endTime", "tomorrow"); },
         [] { return std::to_string(RewardedAdButton::ReadEndTime()); }, endTimeNoEnd, "endTime", true},
        {"a stored endTime is read as is", [] { engine::PlayerPrefs::SetString("endTime", "1767225600000"); },
         [] { return std::to_string(RewardedAdButton::ReadEndTime()); }, "1767225600000", "endTime", false},
        {"pairs_region that is no region: all", [] { engine::PlayerPrefs::SetString("pairs_region", "mars\x01"); },
         [] { return pairs_content::ChosenRegion(); }, "all", "pairs_region", true},
        {"pairs_region that is a region", [] { engine::PlayerPrefs::SetString("pairs_region", "oceania"); },
         [] { return pairs_content::ChosenRegion(); }, "oceania", "pairs_region", false},
        {"an unreadable store ledger reads as empty",
         [&] {
             engine::Store::SetLedgerPath((DataDir() / "store_ledger.json").string());
             WriteFile("store_ledger.json", R"({"entries": [{"transactionId": )");
         },
         [] { return std::to_string(engine::Store::ReadLedger().entries.size()); }, "0", "Store ledger", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        c.store();
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(c.read(), c.expected) << "read again";
        EXPECT_EQ(log.Count(c.key), c.reported ? 1 : 0) << "reported once, naming the key";
    }
    // The next run reports the ledger again, once.
    engine::Store::Reset();
    engine::Store::SetLedgerPath((DataDir() / "store_ledger.json").string());
    engine::LogCapture nextRun;
    engine::Store::ReadLedger();
    engine::Store::ReadLedger();
    EXPECT_EQ(nextRun.Count("Store ledger unreadable"), 1);
    engine::Store::Reset();
}

}  // namespace
}  // namespace quiz::testing
