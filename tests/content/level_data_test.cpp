/*
 * Saves question queues through QuestionQueueStore and checks what lands in the player preferences
 * and what comes back. A queue is one JSON string under a key built from the category, and a
 * string that cannot be used is logged and deleted on load. The preferences are shared by the
 * process, so they are closed around each test, and the disk test opens a database file and
 * reopens it to see what was really written.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <filesystem>

#include "content/level_data.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"

namespace quiz {
namespace {

// Covers a question with wrong answers and one without, with the run standing at the second. Each
// call builds an equal value, so tests can compare against a new one.
LevelDataListWrapper TwoQuestions() {
    LevelDataListWrapper q;
    q.Levels.push_back({"spain", {"italy", "france", "portugal"}, "spain"});
    q.Levels.push_back({"madrid", {}, "spain"});
    q.CurrentLevelIndex = 1;
    return q;
}

class QuestionQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        engine::PlayerPrefs::Close();
    }
    void TearDown() override { engine::PlayerPrefs::Close(); }
};

// The whole string is compared, so renaming a field, reordering fields or adding spaces fails here
// even if loading still works.
TEST_F(QuestionQueueTest, StoredAsCompactJsonUnderTheCategoryKey) {
    QuestionQueueStore::Save("europe_Flag", TwoQuestions());
    EXPECT_EQ(engine::PlayerPrefs::GetString("QuizGame_Levels_europe_Flag"),
              R"({"Levels":[{"CorrectAnswer":"spain","WrongAnswers":["italy","france","portugal"],)"
              R"("CorrectCountryImage":"spain"},{"CorrectAnswer":"madrid","WrongAnswers":[],)"
              R"("CorrectCountryImage":"spain"}],"CurrentLevelIndex":1})");
    EXPECT_EQ(QuestionQueueStore::Load("europe_Flag"), TwoQuestions());
}

// Load tells a missing queue apart by returning no value, while LoadOrEmpty turns it into a
// default queue.
TEST_F(QuestionQueueTest, MissingQueueMeansNoRun) {
    EXPECT_FALSE(QuestionQueueStore::Load("asia_Letters").has_value());
    EXPECT_EQ(QuestionQueueStore::LoadOrEmpty("asia_Letters"), LevelDataListWrapper{});
    QuestionQueueStore::Save("asia_Letters", TwoQuestions());
    QuestionQueueStore::Delete("asia_Letters");
    EXPECT_FALSE(QuestionQueueStore::Has("asia_Letters"));
}

TEST_F(QuestionQueueTest, DamagedQueueIsDroppedAndLogged) {
    // The index may run from 0 to the number of levels: 2 is refused here with one level, but
    // accepted below with two.
    const char* damaged[] = {
        "not json",
        "[]",
        R"({"Levels":5,"CurrentLevelIndex":0})",
        R"({"Levels":[],"CurrentLevelIndex":-1})",
        R"({"Levels":[{"CorrectAnswer":"a"}],"CurrentLevelIndex":2})",
        R"({"Levels":[{"CorrectAnswer":"a","WrongAnswers":"b"}]})",
    };
    for (const char* text : damaged) {
        // Written straight to the preferences, since Save would produce well-formed text.
        engine::PlayerPrefs::SetString("QuizGame_Levels_sa_Capital", text);
        engine::LogCapture log;
        EXPECT_FALSE(QuestionQueueStore::Load("sa_Capital").has_value()) << text;
        EXPECT_TRUE(log.Contains("QuizGame_Levels_sa_Capital")) << text;
        // Load itself has removed the key, so the LoadOrEmpty call below meets a missing queue and
        // not a damaged one.
        EXPECT_FALSE(QuestionQueueStore::Has("sa_Capital")) << text;
        EXPECT_EQ(QuestionQueueStore::LoadOrEmpty("sa_Capital"), LevelDataListWrapper{});
    }
    // A finished run (index at the end) is a valid queue.
    auto done = TwoQuestions();
    done.CurrentLevelIndex = 2;
    QuestionQueueStore::Save("sa_Capital", done);
    EXPECT_EQ(QuestionQueueStore::Load("sa_Capital"), done);
}

TEST_F(QuestionQueueTest, EveryWriteReachesTheDisk) {
    TempDir tmp("geoquiz-queue");
    const auto db = std::filesystem::path(tmp.path()) / "prefs.db";
    ASSERT_TRUE(engine::PlayerPrefs::Open(db.string()).ok());
    // No separate flush follows, so the queue survives the close only if Save wrote it out. Delete
    // is held to the same rule below.
    QuestionQueueStore::Save("na_Country", TwoQuestions());
    engine::PlayerPrefs::Close();  // drops anything not saved
    ASSERT_TRUE(engine::PlayerPrefs::Open(db.string()).ok());
    EXPECT_EQ(QuestionQueueStore::Load("na_Country"), TwoQuestions());

    QuestionQueueStore::Delete("na_Country");
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(db.string()).ok());
    EXPECT_FALSE(QuestionQueueStore::Has("na_Country"));
    // The database is closed first so that the file is no longer in use when it is removed.
    engine::PlayerPrefs::Close();
    std::filesystem::remove(db);
}

}  // namespace
}  // namespace quiz
