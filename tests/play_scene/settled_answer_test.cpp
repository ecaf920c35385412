// Every answer on the game scene is settled in one place: one SettledAnswer per
// pick, naming the place and the pick as the lists spell them, raised after the
// coins and the progress are staged and before the one commit, so a listener's
// own record reaches the disk with them.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "core/settled_answer.h"
#include "engine/storage/player_prefs.h"
#include "play/chose_an_answer_manager.h"
#include "play/level_frontend_controller.h"
#include "play/letter.h"
#include "scene_fixture.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

using engine::PlayerPrefs;

// Adds a listener that stores each raised answer, the queue text at that moment and a numbered
// preference, so a test can compare what was staged with what a reopened store holds.
class SettledAnswerTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(PlayerPrefs::Open((dir / "prefs.db").string()).ok());
        listener_ = SettledAnswer::Raised.Add([this](const SettledAnswer& a) {
            // What a statistics listener would do: stage beside the answer, never save.
            seen.push_back(a);
            staged.push_back(PlayerPrefs::GetString(QuestionQueueStore::Key(category)));
            // Numbered after the push, so the first pick writes test_stat_1.
            PlayerPrefs::SetInt("test_stat_" + std::to_string(seen.size()), a.right ? 1 : 0);
        });
    }
    void TearDown() override {
        // Raised outlives the fixture and the listener holds this, so it must be removed before
        // the fixture goes away.
        SettledAnswer::Raised.Remove(listener_);
        SceneFixture::TearDown();
    }
    // Reopens the store as a new start would, with only what was committed.
    void ReopenCommitted() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open((dir / "prefs.db").string()).ok());
    }
    // Call after SetCategory, which sets the key, and before OpenGame, which loads the scene that
    // reads the queue.
    void StoreQueue(const std::vector<LevelData>& levels) {
        LevelDataListWrapper q;
        q.Levels = levels;
        QuestionQueueStore::Save(category, q);
    }
    std::vector<SettledAnswer> seen;
    std::vector<std::string> staged;  // the stored queue as each listener saw it

private:
    engine::Event<const SettledAnswer&>::Id listener_{};
};

TEST_F(SettledAnswerTest, AWrongThenARightPickAreSettledOnceEachInEveryOptionMode) {
    struct Case {
        const char* category;
        QuizMode mode;
        LevelData question;
    };
    const Case cases[] = {
        {"europe_Flag", QuizMode::Flag, {"france", {"germany", "italy", "spain"}, "france"}},
        {"europe_Country", QuizMode::Country, {"france", {"germany", "italy", "spain"}, "france"}},
        {"europe_Map", QuizMode::Map, {"france", {"germany", "italy", "spain"}, "france"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        // The listener numbers its records by the size of seen, so clearing it makes each mode
        // write test_stat_1 and test_stat_2 again.
        seen.clear();
        staged.clear();
        SetCategory(c.category, 5);
        // The second question gives the index somewhere to go after france is answered.
        StoreQueue({c.question, {"poland", {"germany", "italy", "spain"}, "poland"}});
        SetCoins(100);
        OpenGame();
        Tap(WrongAnswer());
        // This wait is part of the time checked below, where the right pick must report at least
        // 1.5 seconds.
        h.Step(1.5f);
        Tap(RightAnswer());
        h.StepFrames(2);

        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].runKey, c.category);
        EXPECT_EQ(seen[0].mode, c.mode);
        EXPECT_EQ(seen[0].place, "france");
        EXPECT_FALSE(seen[0].right);
        EXPECT_NE(seen[0].picked, "france");
        // The pick must be the id from the queue, such as germany, not the label Germany.
        EXPECT_NE(std::find(c.question.WrongAnswers.begin(), c.question.WrongAnswers.end(), seen[0].picked),
                  c.question.WrongAnswers.end())
            << seen[0].picked;
        EXPECT_TRUE(seen[1].right);
        EXPECT_EQ(seen[1].place, "france");
        EXPECT_EQ(seen[1].picked, "france");
        EXPECT_GE(seen[1].seconds, 1.5);
        // The right answer's listener saw the queue already stepped.
        EXPECT_EQ(QuestionQueueStore::FromText(staged[1])->CurrentLevelIndex, 1);

        ReopenCommitted();
        // The default of -1 tells a missing record from the stored 0 of a wrong pick.
        EXPECT_EQ(PlayerPrefs::GetInt("test_stat_1", -1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("test_stat_2", -1), 1) << "the listener's record was committed with the answer";
        EXPECT_EQ(PlayerPrefs::GetInt("l_" + std::string(c.category)), 1);
        EXPECT_EQ(QuestionQueueStore::LoadOrEmpty(c.category).CurrentLevelIndex, 1);
        EXPECT_EQ(CoinsInFile(), 110);
        // test_stat_1 and test_stat_2 are shared by the modes; left in place, they could pass the
        // checks of the next one.
        PlayerPrefs::DeleteAll();
    }
}

TEST_F(SettledAnswerTest, ARightWordIsSettledWithItsPlaceAndAWrongOneWithoutAPick) {
    SetCategory("africa_Letters", 3);
    StoreQueue({{"chad", {}, "chad"}, {"peru", {}, "peru"}});
    SetCoins(0);
    OpenGame(3.f);
    auto* screen = quiz::testing::ShownPart(&quiz::ScreenParts::frontend).get();
    ASSERT_NE(screen, nullptr);
    auto spell = [&](const std::string& word) {
        // Only a tile that can still be tapped is taken, and the break stops one letter from using
        // two tiles. A letter with no such tile is skipped without a failure.
        for (char ch : word)
            for (auto& t : screen->letterList)
                if (t && t->Value() == std::string(1, static_cast<char>(std::toupper(ch))) && t->button() &&
                    t->button()->interactable()) {
                    Tap(t->gameObject());
                    h.StepFrames(1);
                    break;
                }
    };
    // The letters of chad in another order: a full word from the same tiles, but a wrong one.
    spell("dach");
    h.Step(0.3f);
    screen->ClearAll();
    h.StepFrames(1);
    spell("chad");
    h.Step(0.5f);

    // Eight taps give two events, so an answer is settled per full word and not per letter.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].mode, QuizMode::Letters);
    EXPECT_EQ(seen[0].place, "chad");
    EXPECT_EQ(seen[0].picked, "");
    EXPECT_FALSE(seen[0].right);
    EXPECT_EQ(seen[1].place, "chad");
    EXPECT_EQ(seen[1].picked, "chad");
    EXPECT_TRUE(seen[1].right);
    ReopenCommitted();
    EXPECT_EQ(PlayerPrefs::GetInt("test_stat_2", -1), 1);
    // One step for two words: the wrong one leaves the index alone.
    EXPECT_EQ(QuestionQueueStore::LoadOrEmpty(category).CurrentLevelIndex, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("l_africa_Letters"), 0) << "a wrong word costs no life";
}

}  // namespace
}  // namespace quiz::testing
