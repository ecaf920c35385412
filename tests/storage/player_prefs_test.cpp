/*
 * Checks a typed key-value store with one process-wide instance: changes stay in memory until Save
 * puts them in the database file, and Close followed by Open shows what was kept. The fixture
 * opens a fresh database per test, and a table of variants drives ints, floats and strings through
 * the three getters. Tests outside the fixture cover running without a file and opening one that
 * is unusable. The last test forks a saver, kills it at random moments and checks that the
 * database holds one whole round.
 */
#include "engine/storage/player_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <variant>

#include "engine/storage/files.h"
#include "support/temp_dir.h"

namespace {

using engine::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(db_)) << db_; }
    void TearDown() override { PlayerPrefs::Close(); }
    // Close does not save, so changes made since the last Save are gone after this; tests use it
    // both to prove persistence and to discard edits.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(db_));
    }

    // Declared before db_, whose initializer uses it; members are built in declaration order.
    TempDir dir_;
    std::string db_ = dir_ / "prefs.db";
};

using Stored = std::variant<int, float, std::string>;

void Set(const std::string& key, const Stored& v) {
    if (auto* i = std::get_if<int>(&v)) PlayerPrefs::SetInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) PlayerPrefs::SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&v)) PlayerPrefs::SetString(key, *s);
}

// What each getter returns for the key, with defaults that no stored value uses.
struct Reads {
    int i;
    float f;
    std::string s;
};
// Reading with all three getters shows a type mix-up that the matching getter alone would miss,
// such as a stored 5.f also answering GetInt.
Reads ReadAll(const std::string& key) {
    return {PlayerPrefs::GetInt(key, -999), PlayerPrefs::GetFloat(key, -999.f),
            PlayerPrefs::GetString(key, "<def>")};
}

void ExpectReads(const std::string& key, const Stored& v) {
    Reads r = ReadAll(key);
    // The getter of the stored type sees the value; the others see their default.
    EXPECT_EQ(r.i, std::holds_alternative<int>(v) ? std::get<int>(v) : -999) << key;
    EXPECT_EQ(r.f, std::holds_alternative<float>(v) ? std::get<float>(v) : -999.f) << key;
    EXPECT_EQ(r.s, std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "<def>")
        << key;
}

// Many of these would be lost if the type were guessed from the content: 5.f must not come back as
// an int, nor "007" or "5.0" as numbers. The smallest int is written as a subtraction because
// 2147483648 does not fit an int. The last string is given its length, 3, to keep the NUL in the
// middle.
const std::vector<std::pair<std::string, Stored>> kValues = {
    {"coins", 42},
    {"negative", -2147483647 - 1},
    {"max", 2147483647},
    {"volume", 0.1f},
    {"zero_float", 0.f},
    {"whole_float", 5.f},
    {"code", std::string("007")},
    {"number_text", std::string("5.0")},
    {"empty", std::string("")},
    {"city", std::string("Москва")},
    {"json", std::string("{\"a\":[1,2],\n\"b\":\"x'y\"}")},
    {"nul_inside", std::string("a\0b", 3)},
};

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeBeforeAndAfterReopen) {
    for (const auto& [key, v] : kValues) Set(key, v);
    // This pass runs before the Save, so it sees the pending values; the one after Reopen sees
    // those read from the file.
    for (const auto& [key, v] : kValues) ExpectReads(key, v);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    for (const auto& [key, v] : kValues) {
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
        ExpectReads(key, v);
    }
}

TEST_F(PlayerPrefsTest, MissingKeyReadsAsDefault) {
    EXPECT_FALSE(PlayerPrefs::HasKey("nothing"));
    EXPECT_EQ(PlayerPrefs::GetInt("nothing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("nothing"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetString("nothing"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("nothing", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetString("nothing", "x"), "x");
}

TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::SetString("k", "one");
    ExpectReads("k", std::string("one"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    ExpectReads("k", std::string("one"));
}

TEST_F(PlayerPrefsTest, OnlySavedChangesSurviveAReopen) {
    PlayerPrefs::SetInt("saved", 1);
    PlayerPrefs::SetInt("doomed", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // These three edits, a change, a new key and a delete, are not saved, so Reopen must bring
    // back the state of the Save above.
    PlayerPrefs::SetInt("saved", 2);
    PlayerPrefs::SetInt("unsaved", 3);
    PlayerPrefs::DeleteKey("doomed");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_TRUE(PlayerPrefs::HasKey("doomed"));
}

TEST_F(PlayerPrefsTest, DeletesAreSeenAtOnceAndPersistOnSave) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "2");
    PlayerPrefs::SetFloat("c", 3.f);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", 7), 7);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    // A key set after DeleteAll in the same save is the only one left.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::SetInt("after", 9);
    PlayerPrefs::DeleteKey("c");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 9);
}

TEST_F(PlayerPrefsTest, DeleteAllWithoutSaveIsUndoneByReopen) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST(PlayerPrefsMemory, WorksWithoutAFile) {
    // The store is shared by the process, so closing it first makes sure no file from an earlier
    // test is attached.
    PlayerPrefs::Close();
    ASSERT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetString("lang", "fr");
    EXPECT_EQ(PlayerPrefs::GetString("lang"), "fr");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetString("lang"), "fr");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("lang"));
}

TEST(PlayerPrefsOpen, UnusableFileFailsAndLeavesAWorkingMemoryStore) {
    TempDir dir;
    ASSERT_TRUE(engine::Files::WriteAllText(dir / "garbage.db", std::string(4096, 'x')));
    ASSERT_TRUE(engine::Files::CreateDirectories(dir / "folder.db"));
    for (const std::string& file : {dir / "garbage.db", dir / "folder.db"}) {
        // Set in the memory store before the attempt; the failed Open must still discard it,
        // leaving an empty store that works.
        PlayerPrefs::SetInt("before", 1);
        engine::Status st = PlayerPrefs::Open(file);
        EXPECT_FALSE(st) << file;
        EXPECT_NE(st.error().find(file), std::string::npos) << st.error();
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        EXPECT_FALSE(PlayerPrefs::HasKey("before"));
        PlayerPrefs::SetInt("k", 5);
        EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
        EXPECT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
    }
    // The bad file is left alone rather than overwritten.
    EXPECT_EQ(engine::Files::ReadAllText(dir / "garbage.db").value(), std::string(4096, 'x'));
}

TEST(PlayerPrefsOpen, CreatesMissingFolders) {
    TempDir dir;
    std::string db = dir / "a/b/prefs.db";
    ASSERT_TRUE(PlayerPrefs::Open(db));
    PlayerPrefs::SetInt("x", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    EXPECT_TRUE(engine::Files::Exists(db));
}

// Each save writes one round: counter, check and one blob, all carrying the round number.
void SaveRoundsForever(const std::string& db, int progressFd) {
    if (!PlayerPrefs::Open(db)) ::_exit(2);
    // Counting resumes from the stored round, so the numbers keep rising across kills. A round is
    // reported on the pipe only after Save succeeds, which is why the parent may treat a number it
    // reads as committed.
    for (int round = PlayerPrefs::GetInt("counter") + 1;; ++round) {
        PlayerPrefs::SetInt("counter", round);
        // Forty blob keys are reused in turn. Round 45 writes blob_5 with 3000 letters t, since 45
        // % 26 is 19, followed by the text 45.
        PlayerPrefs::SetString("blob_" + std::to_string(round % 40),
                               std::string(3000, char('a' + round % 26)) + std::to_string(round));
        PlayerPrefs::SetInt("check", round);
        if (!PlayerPrefs::Save()) ::_exit(3);
        if (::write(progressFd, &round, sizeof round) != sizeof round) ::_exit(4);
    }
}

TEST(PlayerPrefsCrash, KillDuringSavesNeverTearsTheDatabase) {
    TempDir dir;
    std::string db = dir / "prefs.db";
    PlayerPrefs::Close();
    std::mt19937 rng(1234);
    int lastSeen = 0;
    for (int attempt = 0; attempt < 25; ++attempt) {
        // Both processes close the pipe end they do not use. If the parent kept the write end
        // open, its read after the child's death would block instead of reporting end of file.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveRoundsForever(db, fds[1]);
        }
        ::close(fds[1]);
        int want = 1 + static_cast<int>(rng() % 20);
        int round = 0;
        for (int got = 0; got < want && ::read(fds[0], &round, sizeof round) == sizeof round; ++got)
            lastSeen = round;
        ::usleep(rng() % 3000);  // land somewhere inside a later save
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "saver stopped by itself, status " << status;
        while (::read(fds[0], &round, sizeof round) == sizeof round) lastSeen = round;
        ::close(fds[0]);

        ASSERT_TRUE(PlayerPrefs::Open(db)) << "attempt " << attempt;
        int counter = PlayerPrefs::GetInt("counter");
        // The counter may be ahead of lastSeen, as a kill can land after a save but before its
        // report; it must not be behind.
        EXPECT_GE(counter, lastSeen) << "a committed save was lost";
        EXPECT_EQ(PlayerPrefs::GetInt("check"), counter) << "half a save is visible";
        std::string blob = PlayerPrefs::GetString("blob_" + std::to_string(counter % 40));
        EXPECT_EQ(blob, std::string(3000, char('a' + counter % 26)) + std::to_string(counter));
        PlayerPrefs::Close();
        if (HasFailure()) break;
    }
    EXPECT_GT(lastSeen, 25);
}

}  // namespace
