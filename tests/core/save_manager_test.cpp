/*
 * Checks how the player's record is loaded, changed and written, in its own file and in the copy
 * committed with the preferences. A SaveManager loads while it is constructed, so each test
 * prepares the file and settings first and builds a second manager to see what was kept. The
 * debugButton setting picks the written form, indented JSON when on and hex digits when off, while
 * both forms are read in either mode. With the preference store open, StageJournal adds the record
 * to the next commit, and a later load prefers that copy when the file is behind it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/game_settings.h"
#include "engine/core/log.h"
#include "core/save_manager.h"
#include "engine/json/record.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id too: other checkouts on this machine run the same tests at once.
        dir_ = fs::temp_directory_path() /
               ("geoquiz_saves_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        // Process ids are reused, so a directory left by a run that was killed could still be
        // here, and its files would be loaded as saves.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "saves.json").string();
        // The coins a fresh record starts with. Wherever a test expects 1000, nothing was loaded
        // or the coins were never changed.
        settings_.startCoins = 1000;
        engine::Log::SetPrintEnabled(false);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // ASSERT_TRUE returns only from this helper, so after a failed write the test is marked as
    // failed but runs on.
    void WriteFile(const std::string& text) { ASSERT_TRUE(engine::Files::WriteAllText(path_, text).ok()); }
    // The placeholder begins with neither "7B" nor "{", so a missing file fails the checks on the
    // form instead of passing as an empty one.
    std::string ReadFile() const { return engine::Files::ReadAllText(path_).value_or("<missing>"); }
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    static LevelInfo Entry(const std::string& name, int level) {
        LevelInfo i;
        i.directoryName = name;
        i.currentLevel = level;
        return i;
    }

    fs::path dir_;
    std::string path_;
    GameSettings settings_;
};

TEST_F(SaveManagerTest, MissingFileGivesStartCoinsAndNoFileUntilSave) {
    settings_.startCoins = 777;
    SaveManager store(&settings_, path_);
    EXPECT_EQ(store.saveData, DataToSave(777));
    // Loading without a file creates none, so a player who never saves leaves nothing on disk.
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SaveManagerTest, HexFormRoundTrips) {
    settings_.debugButton = false;
    {
        SaveManager store(&settings_, path_);
        store.SetDirectoryState(Entry("europe_Flag", 4));
        ASSERT_TRUE(store.Save().ok());
    }
    const std::string text = ReadFile();
    // 7B is the hex code of "{", the first character of the JSON. Searching backwards from
    // position 0 can only match at the very start, which makes this a prefix test.
    EXPECT_EQ(text.rfind("7B", 0), 0u);
    EXPECT_EQ(text.size() % 2, 0u);
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    SaveManager again(&settings_, path_);
    EXPECT_EQ(again.GetCoins(), 1000);
    EXPECT_TRUE(again.GetAds());
    ASSERT_EQ(again.saveData.levelsInfo.size(), 1u);
    EXPECT_EQ(again.saveData.levelsInfo[0].currentLevel, 4);
    // Exactly one file may remain, so saving must leave no temporary file beside it.
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"saves.json"});
}

TEST_F(SaveManagerTest, PlainFormIsReadInHexModeAndRewrittenAsHex) {
    settings_.debugButton = true;
    {
        SaveManager store(&settings_, path_);
        store.SetCoinsData(1234);
        ASSERT_TRUE(store.Save().ok());
    }
    EXPECT_EQ(ReadFile().front(), '{');
    EXPECT_NE(ReadFile().find("\"coinsCount\": 1234"), std::string::npos);  // indented

    settings_.debugButton = false;
    SaveManager store(&settings_, path_);
    EXPECT_EQ(store.GetCoins(), 1234);
    ASSERT_TRUE(store.Save().ok());
    EXPECT_EQ(ReadFile().rfind("7B", 0), 0u);

    // And back: the debug mode reads the hex form too.
    settings_.debugButton = true;
    EXPECT_EQ(SaveManager(&settings_, path_).GetCoins(), 1234);
}

TEST_F(SaveManagerTest, OlderPlainFileIsConvertedWhileLoading) {
    settings_.debugButton = false;
    // Only some of the fields are given. The record has to load with the others at their defaults.
    WriteFile(R"({"coinsCount":55,"ads":false,"levelsInfo":[{"directoryName":"asia_Flag","currentLevel":9}]})");
    SaveManager store(&settings_, path_);
    EXPECT_EQ(store.GetCoins(), 55);
    EXPECT_FALSE(store.GetAds());
    EXPECT_EQ(store.GetDirectoryState("asia_Flag").currentLevel, 9);
    EXPECT_FALSE(store.GetDirectoryState("asia_Flag").isNewRecord);
    // Save was never called here: loading alone rewrote the plain file in hex.
    EXPECT_EQ(ReadFile().rfind("7B", 0), 0u);
}

TEST_F(SaveManagerTest, UnreadableFileStartsFreshAndIsKeptAside) {
    // An empty file holds nothing worth keeping and simply gives a fresh record. The other texts
    // fail at different stages: the number of digits, the digits themselves, the JSON, and last
    // the shape, since 5B5D decodes to a valid but empty list.
    struct Case {
        const char* text;
        bool keptAside;
    } cases[] = {
        {"", false},
        {"7B7", true},                     // odd number of digits
        {"7B22ZZ", true},                  // not hexadecimal
        {"hello, this is not a save", true},
        {"5B5D", true},                    // valid hex of "[]": JSON but no record
    };
    for (bool debug : {false, true}) {
        settings_.debugButton = debug;
        for (const auto& c : cases) {
            // Removes the copy kept by the case before, so the paths and contents seen belong to
            // this case alone.
            for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
            WriteFile(c.text);
            // The capture must exist before the manager, because the message is logged while the
            // constructor loads the file.
            engine::LogCapture log;
            SaveManager store(&settings_, path_);
            SCOPED_TRACE(std::string(c.text) + (debug ? " (plain mode)" : " (hex mode)"));
            EXPECT_EQ(store.saveData, DataToSave(1000));
            if (!c.keptAside) {
                EXPECT_TRUE(store.LastSetAsidePath().empty());
                continue;
            }
            ASSERT_FALSE(store.LastSetAsidePath().empty());
            // The kept copy must equal the damaged text exactly, so nothing of the player's data
            // is lost by setting it aside.
            EXPECT_EQ(engine::Files::ReadAllText(store.LastSetAsidePath()).value_or(""), c.text);
            EXPECT_NE(store.LastSetAsidePath().find("saves.json.unreadable-"), std::string::npos);
            EXPECT_TRUE(log.Contains(store.LastSetAsidePath()));
            // The next save must not destroy the kept copy.
            ASSERT_TRUE(store.Save().ok());
            EXPECT_EQ(engine::Files::ReadAllText(store.LastSetAsidePath()).value_or(""), c.text);
        }
    }
}

TEST_F(SaveManagerTest, DecryptAcceptsLowerCaseDigits) {
    auto upper = SaveManager::DecryptJson(SaveManager::ToHex(R"({"coinsCount":5})"));
    std::string lower = SaveManager::ToHex(R"({"coinsCount":5})");
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and plain char may be signed.
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto fromLower = SaveManager::DecryptJson(lower);
    ASSERT_TRUE(upper.ok() && fromLower.ok());
    EXPECT_EQ(fromLower->coinsCount, 5);
}

TEST_F(SaveManagerTest, SetDirectoryStateKeepsOneEntryPerCategoryAtTheEnd) {
    SaveManager store(&settings_, path_);
    struct Step {
        const char* name;
        int level;
        // Storing a known name removes its old entry and appends the new one, so the list runs
        // from the least to the most recently stored. From a, b, c, storing a gives b, c, a, and
        // storing c then gives b, a, c.
        std::vector<std::string> orderAfter;
    } steps[] = {
        {"a", 1, {"a"}},
        {"b", 1, {"a", "b"}},
        {"c", 1, {"a", "b", "c"}},
        {"a", 2, {"b", "c", "a"}},
        {"c", 5, {"b", "a", "c"}},
    };
    for (const auto& s : steps) {
        store.SetDirectoryState(Entry(s.name, s.level));
        EXPECT_EQ(store.GetUnlockedDirectories(), s.orderAfter) << s.name;
        EXPECT_EQ(store.GetDirectoryState(s.name).currentLevel, s.level);
    }
    // Storing an entry taken from the list itself.
    store.SetDirectoryState(store.saveData.levelsInfo.front());
    EXPECT_EQ(store.GetUnlockedDirectories(), (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(SaveManagerTest, UnknownCategoryIsANewRecordThatIsNotStored) {
    SaveManager store(&settings_, path_);
    // An unknown name gets a starting record at level 1 marked as new, but asking for it stores
    // nothing. The list therefore holds only categories that were really saved.
    LevelInfo info = store.GetDirectoryState("oceania_Country");
    EXPECT_EQ(info.directoryName, "oceania_Country");
    EXPECT_EQ(info.currentLevel, 1);
    EXPECT_TRUE(info.isNewRecord);
    EXPECT_FALSE(store.IsCategorySaved("oceania_Country"));
    EXPECT_TRUE(store.saveData.levelsInfo.empty());
}

TEST_F(SaveManagerTest, ResetLettersTouchesOnlyLetters) {
    SaveManager store(&settings_, path_);
    for (const char* n : {"a", "b"}) {
        LevelInfo i = Entry(n, 3);
        // Both counters are set, so a reset that cleared the whole entry would show up in the
        // pictures.
        i.lettersOppened = 4;
        i.openedPictures = 2;
        store.SetDirectoryState(i);
    }
    store.ResetLetters();
    for (const char* n : {"a", "b"}) {
        EXPECT_EQ(store.GetDirectoryState(n).lettersOppened, 0);
        EXPECT_EQ(store.GetDirectoryState(n).openedPictures, 2);
    }
    EXPECT_EQ(store.GetUnlockedDirectories(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SaveManagerTest, CompareWithAnotherCopy) {
    SaveManager store(&settings_, path_);
    store.SetDirectoryState(Entry("a", 5));
    struct Case {
        const char* other;
        bool ok;
        bool atLeastAsFar;
    } cases[] = {
        {R"({"levelsInfo":[{"directoryName":"a","currentLevel":3}]})", true, true},
        {R"({"levelsInfo":[{"directoryName":"a","currentLevel":6}]})", true, false},
        {R"({"coinsCount":1})", true, true},
        {"not json", false, false},
        {"[1,2]", false, false},
    };
    for (const auto& c : cases) {
        // Three outcomes are possible: true, false, or an error when the text can't be read as a
        // record. A caller must check for the error first, so that damaged text isn't taken for a
        // copy that is behind or ahead.
        auto r = store.Compare(c.other);
        ASSERT_EQ(r.ok(), c.ok) << c.other;
        if (r.ok()) {
            EXPECT_EQ(*r, c.atLeastAsFar) << c.other;
        }
    }
}

}  // namespace
}  // namespace quiz

namespace quiz {
namespace {

// With a preference store on disk, the record also travels in its transactions,
// so progress committed there (a queue step with its coins) is never lost to a
// saves.json that lags behind.
class SaveJournalTest : public SaveManagerTest {
protected:
    void SetUp() override {
        // The base comes first, because it empties and creates the directory that the preference
        // store is opened in.
        SaveManagerTest::SetUp();
        fs::create_directories(dir_ / "prefs");
        ASSERT_TRUE(engine::PlayerPrefs::Open((dir_ / "prefs" / "prefs.db").string()).ok());
    }
    void TearDown() override {
        // The store is closed before the base deletes the directory its file lies in.
        engine::PlayerPrefs::Close();
        SaveManagerTest::TearDown();
    }
    // Closes and reopens the store as a new start of the game would.
    void Restart() {
        // Closing without a save drops whatever was only staged, so a restart sees just what was
        // committed.
        engine::PlayerPrefs::Close();
        ASSERT_TRUE(engine::PlayerPrefs::Open((dir_ / "prefs" / "prefs.db").string()).ok());
    }
};

TEST_F(SaveJournalTest, CoinsCommittedWithTheQueueSurviveAStaleFile) {
    settings_.debugButton = false;
    {
        SaveManager store(&settings_, path_);
        store.SetDirectoryState(Entry("europe_Flag", 1));
        // The file is written with the 1000 starting coins and stays at that until the restart.
        ASSERT_TRUE(store.Save().ok());
        // A right answer: coins into the record, then one preference save for the queue.
        store.SetCoinsData(1010);
        // Must come before the commit below. Staged later, the record would miss it, and the queue
        // would move on without the 10 coins it earned.
        store.StageJournal();
        engine::PlayerPrefs::SetString("QuizGame_Levels_europe_Flag", "{\"CurrentLevelIndex\": 1}");
        // One save commits both the staged record and the queue, so after a kill either both are
        // there or neither is.
        ASSERT_TRUE(engine::PlayerPrefs::Save().ok());
    }  // killed before saves.json is written again
    Restart();
    engine::LogCapture logs;
    SaveManager again(&settings_, path_);
    // The file said 1000 and the committed copy 1010, so the committed copy was taken.
    EXPECT_EQ(again.GetCoins(), 1010);
    // The committed copy is a whole record, not just the coins, so the category is still there
    // when it replaces the file's contents.
    EXPECT_TRUE(again.IsCategorySaved("europe_Flag"));
    EXPECT_TRUE(logs.Contains("older than the progress committed"));
    // The file was brought up to date.
    auto file = SaveManager::DecryptJson(ReadFile());
    ASSERT_TRUE(file.ok()) << file.error();
    // The load itself wrote the file again, without a call to Save, so the next start finds both
    // copies in agreement.
    EXPECT_EQ(file->coinsCount, 1010);
}

TEST_F(SaveJournalTest, DeletedSavesStayDeletedAndABrokenCopyIsIgnored) {
    {
        SaveManager store(&settings_, path_);
        store.SetCoinsData(5000);
        ASSERT_TRUE(store.Save().ok());
    }
    // The home screen's clear: the file and its committed copy go together.
    fs::remove(path_);
    // With only the file gone, a committed copy could bring the 5000 coins back at the next load,
    // just as the test above restores its 1010. No preference save follows here, so the drop has
    // to last through the restart by itself.
    SaveManager::DropJournal();
    Restart();
    EXPECT_EQ(SaveManager(&settings_, path_).GetCoins(), 1000);

    // This time the damage is in the committed copy and the file is sound. The file's 42 coins
    // must be used, not the 1000 of a fresh record, and the log must say that a copy couldn't be
    // read.
    engine::PlayerPrefs::SetString(SaveManager::kJournalKey, "{not json");
    ASSERT_TRUE(engine::PlayerPrefs::Save().ok());
    WriteFile("{\"coinsCount\": 42, \"ads\": true, \"levelsInfo\": []}");
    settings_.debugButton = true;
    engine::LogCapture logs;
    EXPECT_EQ(SaveManager(&settings_, path_).GetCoins(), 42);
    EXPECT_TRUE(logs.Contains("unreadable"));
}

}  // namespace
}  // namespace quiz
