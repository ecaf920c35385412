// The Letters run: queue generation and resume, counting a right word once,
// its pay, the cleared hint record and the end of the run.
#include <algorithm>

#include "core/game_settings.h"
#include "content/level_data.h"
#include "play/board_letters.h"
#include "play/level_state_controller.h"
#include "play_fixture.h"
#include "engine/storage/player_prefs.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

// Runs the Letters category from its stored queue. A test usually saves a queue and an index
// first, because LoadGameScreen reads them to choose the question and fill ShownQuestion.
// Completing a word moves the stored index on, pays coins and resets the hint record, and the next
// load picks up from there. The fixture's saved list collects the records written on the way, so
// its front and back tell the first and last save.
class LettersQueueTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The answer forms below depend on this limit: "costa rica" with 10 characters keeps one
        // row, while "bosnia and herzegovina" with 22 is split.
        settings->addSecondLineAfterXLetters = 12;
        SetCategory("europe_Letters", 4);
    }
    // Gives each question the shape a fresh Letters run stores: the image equals the answer and
    // there are no wrong answers.
    static std::vector<LevelData> Queue(std::initializer_list<const char*> answers) {
        std::vector<LevelData> out;
        for (const char* a : answers) out.push_back(LevelData{a, {}, a});
        return out;
    }
};

TEST_F(LettersQueueTest, FreshRunStoresTheRegionInANewOrder) {
    LoadGameScreen();
    // Nothing was saved beforehand, so this queue can only come from loading the screen.
    auto stored = QuestionQueueStore::Load("europe_Letters");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->CurrentLevelIndex, 0);
    std::vector<std::string> answers;
    for (const auto& q : stored->Levels) {
        answers.push_back(q.CorrectAnswer);
        EXPECT_EQ(q.CorrectCountryImage, q.CorrectAnswer);
        EXPECT_TRUE(q.WrongAnswers.empty());
    }
    // The run order is random, so the answers are sorted before being compared with the full set.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"chad", "costa rica", "guinea-bissau", "peru"}));
    EXPECT_EQ(quiz::testing::ShownQuestion().rightAnswer, stored->Levels[0].CorrectAnswer);
    EXPECT_EQ(engine::PlayerPrefs::GetString("curcor"), stored->Levels[0].CorrectAnswer);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("stoper_letters", -1), 0);
    EXPECT_TRUE(quiz::testing::ShownLevelReady());
}

TEST_F(LettersQueueTest, AnswerFormsOfTheStoredQuestion) {
    struct Case {
        const char* answer;
        const char* noSpaces;
        const char* twoLine;
        size_t keyboard;
    };
    // Keyboard sizes follow the answer without spaces: 9 characters give 16 keys, 13 and 20 give
    // 24. The split form has 22 cells, two rows of 11: "_Bosnia_and" and "Herzegovina".
    // "guinea-bissau" passes the limit of 12 but is one word, so it stays on one row.
    const Case cases[] = {
        // Without a translation the board spells the title-cased identifier.
        {"costa rica", "COSTARICA", "", 16},
        {"guinea-bissau", "GUINEA-BISSAU", "", 24},
        {"bosnia and herzegovina", "BOSNIAANDHERZEGOVINA", "_Bosnia_andHerzegovina", 24},
    };
    for (const auto& c : cases) {
        // Index 1 skips "chad", which shows that the screen resumes at the stored position and not
        // at the start.
        QuestionQueueStore::Save("europe_Letters", LevelDataListWrapper{Queue({"chad", c.answer}), 1});
        LoadGameScreen();
        EXPECT_EQ(quiz::testing::ShownQuestion().rightAnswer, c.answer);
        EXPECT_EQ(quiz::testing::ShownQuestion().rightAnswerNoSpaces, c.noSpaces);
        EXPECT_EQ(quiz::testing::ShownQuestion().twoLineRightAnswer, c.twoLine);
        // The fields spell the two-row form when there is one, otherwise the answer with its space
        // kept.
        const std::string shown = TileFace(*c.twoLine ? c.twoLine : c.answer);
        EXPECT_EQ(JoinGlyphs(quiz::testing::ShownQuestion().rightAnswerList), shown);
        EXPECT_EQ(quiz::testing::ShownQuestion().fullList.size(), c.keyboard) << c.answer;
    }
}

TEST_F(LettersQueueTest, RightWordCountsOncePaysAndClearsTheHints) {
    QuestionQueueStore::Save("europe_Letters", LevelDataListWrapper{Queue({"chad", "peru", "cuba"}), 0});
    // Set before the load, because the screen copies the category's record into the question when
    // it opens.
    gc->CurrentCategory.savedData.lettersOppened = 2;
    gc->CurrentCategory.savedData.isLettersRemoved = true;
    SetCoins(100);
    LoadGameScreen();
    ASSERT_EQ(quiz::testing::ShownQuestion().infoTosave.lettersOppened, 2);

    auto* state = quiz::testing::ShownPart(&quiz::ScreenParts::levelState).get();
    state->LettersCompleteLevel();
    state->LettersCompleteLevel();  // the answer check reports a right board every frame
    // Both calls together may advance the index by one only and pay 10 coins once, from 100 to
    // 110.
    EXPECT_EQ(QuestionQueueStore::Load("europe_Letters")->CurrentLevelIndex, 1);
    EXPECT_EQ(gc->Coins(), 110);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.back().lettersOppened, 0);
    EXPECT_FALSE(saved.back().isLettersRemoved);

    LoadGameScreen();  // the next question starts clean
    EXPECT_EQ(quiz::testing::ShownQuestion().rightAnswer, "peru");
    EXPECT_EQ(quiz::testing::ShownQuestion().infoTosave.lettersOppened, 0);
}

TEST_F(LettersQueueTest, LastWordCompletesTheCategory) {
    // Index 1 is the last of two questions, so completing it leaves none to show.
    QuestionQueueStore::Save("europe_Letters", LevelDataListWrapper{Queue({"chad", "peru"}), 1});
    LoadGameScreen();
    quiz::testing::ShownPart(&quiz::ScreenParts::levelState)->LettersCompleteLevel();
    EXPECT_TRUE(h.Find("GameCanvas/CompleteScreen")->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("comp_europe_Letters"), 1);
    // The queue is dropped after a delay, so the clock has to run before the check.
    h.Step(1.6f);
    EXPECT_FALSE(QuestionQueueStore::Has("europe_Letters"));
}

TEST_F(LettersQueueTest, FinishedQueueOpensTheCompletionScreenOnArrival) {
    // An index equal to the queue's length means that every question is done.
    QuestionQueueStore::Save("europe_Letters", LevelDataListWrapper{Queue({"chad", "peru"}), 2});
    LoadGameScreen();
    EXPECT_TRUE(h.Find("GameCanvas/CompleteScreen")->activeSelf());
    EXPECT_TRUE(quiz::testing::ShownLevelReady());
}

TEST_F(LettersQueueTest, LeavingTheScreenSavesTheLiveRecord) {
    LoadGameScreen();
    quiz::testing::ShownQuestion().infoTosave.lettersOppened = 1;
    // Emptied so that the front record is the first one written by leaving.
    saved.clear();
    // The category changes before the old screen goes, so that screen must save under its own
    // directory and not the current one.
    SetCategory("europe_Flag", 3, 5);
    LoadGameScreen();  // the old screen goes
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.front().directoryName, "europe_Letters");
    EXPECT_EQ(saved.front().lettersOppened, 1);
    EXPECT_EQ(gc->GetSaveManager()->GetDirectoryState("europe_Letters").lettersOppened, 1);
}

}  // namespace
}  // namespace quiz::testing
