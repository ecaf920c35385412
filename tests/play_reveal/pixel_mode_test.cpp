// Pixel mode on the real game scene: the action button buys steps towards a
// clear picture, paid and kept in the question's record.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "play/pixel_manager.h"
#include "reveal_fixture.h"

namespace quiz::testing {
namespace {

// The fixture tests open a question in the game scene, press the action button through
// PressAndWait, then compare the manager's grid with the coins, the saved record and the sounds
// played. The PixelSteps tests need no scene: they call the manager's static step arithmetic
// directly.
class PixelMode : public RevealFixture {
protected:
    // Looked up anew on each call; null when there is no picture or when the picture carries no
    // PixelManager, which is how a plainly shown question is told apart.
    PixelManager* Manager() const { return Picture() ? Picture()->GetComponent<PixelManager>() : nullptr; }
    // One press and the whole animation.
    void PressAndWait() {
        Tap(Action()->gameObject());
        // The result is ignored, so an animation still running after 3 seconds shows up only in
        // the caller's checks. Manager() must not be null here.
        h.StepUntil([this] { return !Manager()->IsAnimating(); }, 3.f);
        h.StepFrames(1);
    }
};

TEST(PixelSteps, FirstStepCoarsensByNineThenClimbsToTheNextCount) {
    std::vector<std::int32_t> grids;
    // From 15 the grid falls by one per frame to 15 - 9 = 6, nine frames, then climbs from 7 to 20
    // in fourteen. The starting count itself is not among the frames.
    for (const auto& f : PixelManager::StepFrames(15, 20, 0.04f)) grids.push_back(f.grid);
    const std::vector<std::int32_t> expected = {14, 13, 12, 11, 10, 9, 8, 7, 6, 7, 8, 9, 10, 11, 12,
                                                13, 14, 15, 16, 17, 18, 19, 20};
    EXPECT_EQ(grids, expected);
}

TEST(PixelSteps, CountsThatDoNotGrowAreRaisedAndLogged) {
    struct Case {
        std::array<std::int32_t, 4> in, out;
        bool logged;
    };
    // Each count must exceed the one before it as already raised, so a raise can carry on down the
    // row: after 30, the 20 becomes 31, the 10 becomes 32 and the 5 becomes 33. The first count is
    // at least 1.
    const Case cases[] = {
        {{15, 20, 25, 50}, {15, 20, 25, 50}, false},
        {{15, 15, 25, 50}, {15, 16, 25, 50}, true},
        {{30, 20, 10, 5}, {30, 31, 32, 33}, true},
        {{0, 20, 25, 50}, {1, 20, 25, 50}, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture logs;
        EXPECT_EQ(PixelManager::GrowingCounts(c.in), c.out);
        EXPECT_EQ(logs.Contains("Pixel steps"), c.logged);
    }
}

TEST_F(PixelMode, ThreePressesReachTheFinalImageAndDisableTheButton) {
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Pixel, {}, 100));
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->CurrentGrid(), 15);
    EXPECT_EQ(Price(), "20");
    for (int expected : {20, 25, 50}) {
        ASSERT_TRUE(Action()->interactable());
        PressAndWait();
        EXPECT_EQ(Manager()->CurrentGrid(), expected);
    }
    EXPECT_FALSE(Action()->interactable());
    EXPECT_EQ(Saved().openedPictures, 3);
    // Three steps at 20 coins each: 100 - 60 = 40.
    EXPECT_EQ(gc->Coins(), 40);
    EXPECT_EQ(CoinsInFile(), 40);
    EXPECT_EQ(Count("pixelate"), 3);
}

TEST_F(PixelMode, ASavedThirdStepShowsTheFinalImageAtOnce) {
    LevelInfo saved;
    // The record keeps the number of steps bought, so 3 stands for the last count, 50.
    saved.openedPictures = 3;
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Pixel, saved));
    EXPECT_EQ(Manager()->CurrentGrid(), 50);
    EXPECT_FALSE(Action()->interactable());
}

TEST_F(PixelMode, WithTooFewCoinsAPressPlaysWrongAndChangesNothing) {
    // One coin short of the price of 20.
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Pixel, {}, 19));
    PressAndWait();
    EXPECT_EQ(Count("wrong"), 1);
    EXPECT_EQ(Count("pixelate"), 0);
    EXPECT_EQ(Manager()->CurrentGrid(), 15);
    EXPECT_EQ(Saved().openedPictures, 0);
    EXPECT_EQ(gc->Coins(), 19);
    EXPECT_TRUE(Action()->interactable());
}

TEST_F(PixelMode, EqualCountsInTheSettingsStillMakeAStep) {
    settings->pixelateSecond = settings->pixelateFirst;
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Pixel));
    PressAndWait();
    // The second count equals the first, so it is raised by one and the paid press still changes
    // the picture.
    EXPECT_EQ(Manager()->CurrentGrid(), settings->pixelateFirst + 1);
    EXPECT_EQ(Saved().openedPictures, 1);
    EXPECT_TRUE(h.LogContains("Pixel steps must grow"));
}

TEST_F(PixelMode, LettersQuestionsTakeTheModeOfTheirPlaceInTheRunUnlessTheFlagHidesNothing) {
    // The second question of the run is in the mode of level 2; a flag that
    // pixelates into itself is shown plainly, with no reveal for sale.
    struct Case {
        const char* second;
        bool pixelated;
    };
    for (const Case& c : {Case{"spain", true}, Case{"germany", false}}) {
        SCOPED_TRACE(c.second);
        SetCategory(kCategory);
        gc->CurrentCategory.useMixedTypes = true;
        gc->CurrentCategory.Levels.Edit()[1].gameType = GameMode::Pixel;
        LevelDataListWrapper queue;
        for (const char* country : {"france", c.second, "italy"}) queue.Levels.push_back(LevelData{country, {}, country});
        // Index 1 picks both the second country in the queue and Levels[1], whose mode was set to
        // Pixel above.
        queue.CurrentLevelIndex = 1;
        // The queue has to be stored before OpenGame for the scene to start on that question.
        QuestionQueueStore::Save(kCategory, queue);
        OpenGame();
        ASSERT_NE(Picture(), nullptr);
        EXPECT_EQ(Picture()->GetComponent<PixelManager>() != nullptr, c.pixelated);
        EXPECT_EQ(h.Find("GameCanvas/Level/Task/GameActions")->activeSelf(), c.pixelated);
        EXPECT_EQ(Picture()->material() != nullptr, c.pixelated);
    }
}

}  // namespace
}  // namespace quiz::testing
