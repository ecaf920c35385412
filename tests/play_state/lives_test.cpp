// Mistakes, the loss screen, continuing for coins and the run reset.
#include "content/level_data.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "play/life_manager.h"
#include "play_fixture.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

// Follows a run through mistakes, loss, continuing and leaving. The mistake count is kept in
// PlayerPrefs under "l_" plus the category, so it outlives the screen, and the third mistake
// leaves a loss pending until TryContinue or PlayAgain settles it. Each LoadGameScreen builds a
// new screen with its own LifeManager, so the lives pointer must be fetched again after a load
// before it is used.
class LivesTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        SetCategory("europe_Flag", 5, 5);
        LoadGameScreen();
        lives = quiz::testing::ShownPart(&quiz::ScreenParts::lives).get();
        // A fatal failure in SetUp keeps the test body from running with a null pointer.
        ASSERT_NE(lives, nullptr);
    }
    // The screen may not be found at all, which counts as not shown, so the lookup is tested
    // before its result is used.
    bool LossShown() const { return h.Find("GameCanvas/LoseScreen") && h.Find("GameCanvas/LoseScreen")->activeSelf(); }
    LifeManager* lives = nullptr;
};

TEST_F(LivesTest, ThirdMistakeOpensTheLossScreenAndKeepsItPending) {
    lives->MakeMistake();
    lives->MakeMistake();
    // The text shows the lives left and not the mistakes made: two mistakes out of three leave
    // "1/3".
    EXPECT_EQ(h.Text("GameCanvas/Lives/Count"), "1/3");
    EXPECT_FALSE(LossShown());
    lives->MakeMistake();
    EXPECT_TRUE(LossShown());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("l_europe_Flag", -1), 3) << "the loss stays until it is answered";
    EXPECT_TRUE(lives->LossPending());
    EXPECT_EQ(h.Text("GameCanvas/Lives/Count"), "0/3") << "no life is left on the loss screen";
    EXPECT_TRUE(h.LogContains("END OF GAME"));
    // 300 covers the price of 250, so continuing succeeds and restores all three lives.
    SetCoins(300);
    lives->TryContinue();
    EXPECT_EQ(h.Text("GameCanvas/Lives/Count"), "3/3");
}

TEST_F(LivesTest, MistakesSurviveTheNextScreenAndStayInTheirCategory) {
    lives->MakeMistake();
    lives->MakeMistake();
    LoadGameScreen();  // the next question's screen
    EXPECT_EQ(h.Text("GameCanvas/Lives/Count"), "1/3");
    // The first mistake on this screen but the third in the category, so it has to end the run.
    quiz::testing::ShownPart(&quiz::ScreenParts::lives)->MakeMistake();
    EXPECT_TRUE(LossShown());

    // Another category has its own key, so the three mistakes above must not cost it a life.
    SetCategory("asia_Flag", 5, 5);
    LoadGameScreen();
    EXPECT_EQ(h.Text("GameCanvas/Lives/Count"), "3/3");
    engine::PlayerPrefs::SetInt("l_asia_Flag", -2);  // out of range: all lives shown
    LoadGameScreen();
    EXPECT_EQ(h.Text("GameCanvas/Lives/Count"), "3/3");
    EXPECT_FALSE(LossShown());
}

TEST_F(LivesTest, ContinueCostsExactly250) {
    struct Case {
        int coins;
        bool continued;
        int coinsAfter;
        bool buttonEnabled;
    };
    // The button is usable exactly when the player can pay.
    const Case cases[] = {{250, true, 0, true}, {249, false, 249, false}, {99, false, 99, false}, {400, true, 150, true}};
    // The coin amounts sit on both sides of the price: 250 pays and leaves 0, while 249 is refused
    // and stays untouched.
    for (const auto& c : cases) {
        LoadGameScreen();
        lives = quiz::testing::ShownPart(&quiz::ScreenParts::lives).get();
        SetCoins(c.coins);
        // After a refused case the loss is still pending, so the next case makes its mistakes on a
        // screen that already shows it.
        for (int i = 0; i < 3; ++i) lives->MakeMistake();
        ASSERT_TRUE(LossShown());
        EXPECT_EQ(*h.Interactable(h.Find("GameCanvas/LoseScreen/Continue")), c.buttonEnabled) << c.coins;
        lives->TryContinue();
        EXPECT_EQ(gc->Coins(), c.coinsAfter) << c.coins;
        EXPECT_EQ(LossShown(), !c.continued) << c.coins;
        if (!c.continued) {
            EXPECT_TRUE(h.LogContains("not enough coins"));
        }
    }
}

TEST_F(LivesTest, PendingLossComesBackUntilThePlayerAnswersIt) {
    using Exit = void (LifeManager::*)();
    // Both ways of answering the loss must clear it, so the same sequence runs once for each.
    const Exit exits[] = {&LifeManager::TryContinue, &LifeManager::PlayAgain};
    for (Exit exit : exits) {
        // Starts each pass with no mistakes, whatever the one before left stored.
        engine::PlayerPrefs::SetInt("l_europe_Flag", 0);
        SetCoins(300);
        LoadGameScreen();
        for (int i = 0; i < 3; ++i) quiz::testing::ShownPart(&quiz::ScreenParts::lives)->MakeMistake();
        // Quitting on the loss screen and coming back (or the next screen) shows it again.
        LoadGameScreen();
        EXPECT_TRUE(LossShown());
        EXPECT_EQ(h.Text("GameCanvas/Lives/Count"), "0/3");
        EXPECT_EQ(gc->Coins(), 300) << "nothing was charged on the way";
        // Home from the loss screen leaves it pending too: one key throws no run away.
        quiz::testing::ShownPart(&quiz::ScreenParts::lives)->LeaveWithLossPending();
        LoadGameScreen();
        EXPECT_TRUE(LossShown());
        (quiz::testing::ShownPart(&quiz::ScreenParts::lives).get()->*exit)();
        LoadGameScreen();
        EXPECT_FALSE(LossShown());
        EXPECT_EQ(h.Text("GameCanvas/Lives/Count"), "3/3");
    }
}

TEST_F(LivesTest, CompletionMarksTheCategoryAndDropsTheQueue) {
    // Stores a queue first, so that there is something for completion to remove.
    QuestionQueueStore::Save("europe_Flag", LevelDataListWrapper{{LevelData{"peru", {}, "peru"}}, 1});
    lives->Show_CompleteCategoryScreen();
    EXPECT_TRUE(h.Find("GameCanvas/CompleteScreen")->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("comp_europe_Flag"), 1);
    h.Step(1.0f);
    EXPECT_TRUE(QuestionQueueStore::Has("europe_Flag")) << "the queue goes only after the screen was seen";
    // Brings the total to 1.6 seconds; the removal must fall between the two checks.
    h.Step(0.6f);
    EXPECT_FALSE(QuestionQueueStore::Has("europe_Flag"));
}

TEST_F(LivesTest, LeavingResetsTheRun) {
    using Leave = void (LifeManager::*)();
    const Leave leaves[] = {&LifeManager::GoHome, &LifeManager::PlayAgain};
    for (Leave leave : leaves) {
        // The previous pass ended in the menu, so the game screen and its LifeManager have to be
        // loaded anew.
        LoadGameScreen();
        lives = quiz::testing::ShownPart(&quiz::ScreenParts::lives).get();
        // The stored queue and the mistake below give the reset two things to undo.
        QuestionQueueStore::Save("europe_Flag", LevelDataListWrapper{{LevelData{"peru", {}, "peru"}}, 0});
        lives->MakeMistake();
        // Pressed during a frame, like a button: the menu loads at its end.
        LifeManager* pressed = lives;
        // The hook runs on each frame, and this flag makes sure that the screen is left only once.
        bool done = false;
        const auto hook = engine::FrameHooks::Add([pressed, leave, &done] {
            if (done) return;
            done = true;
            (pressed->*leave)();
        });
        h.StepFrames(2);
        // Must be removed before this pass ends, because the hook refers to the local flag.
        engine::FrameHooks::Remove(hook);
        EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 0);
        EXPECT_FALSE(QuestionQueueStore::Has("europe_Flag"));
        // The default of -1 shows that the counter was written back as 0 and not merely deleted.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("l_europe_Flag", -1), 0);
    }
}

}  // namespace
}  // namespace quiz::testing
