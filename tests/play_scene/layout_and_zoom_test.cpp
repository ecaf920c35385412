// The game screen's layout for the question on it (letter board rows, two-row
// cells, the button row on tall screens) and zoomable pictures: the question's
// flag, the flags of the answer options and the win popup's flag.
#include <algorithm>
#include <set>
#include <string>

#include "content/level_data.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "play/image_to_zoom.h"
#include "play/letter.h"
#include "play/level_frontend_controller.h"
#include "play/level_state_controller.h"
#include "play_scene/scene_fixture.h"
#include "presentation/zoom_image.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

class LayoutAndZoomTest : public SceneFixture {
  protected:
    void TearDown() override {
        engine::Screen::SetSize(540, 960);
        SceneFixture::TearDown();
    }

    // A Letters question whose answer is `answer`.
    void OpenWord(const std::string& answer, int addSecondLineAfter) {
        settings->addSecondLineAfterXLetters = addSecondLineAfter;
        SetCategory("africa_Letters", 2);
        LevelDataListWrapper q;
        for (const std::string& a : {answer, std::string("chad")}) {
            LevelData l;
            l.CorrectAnswer = a;
            l.CorrectCountryImage = a;
            q.Levels.push_back(l);
        }
        QuestionQueueStore::Save(category, q);
        OpenGame(3.f);
    }
    engine::GridLayoutGroup* Board() const {
        return h.Find("GameCanvas/Level/Letters/Board")->GetComponent<engine::GridLayoutGroup>();
    }
    engine::GameObject* Zoom() const { return h.Find("GameCanvas/ZoomImage"); }
    bool ZoomOpen() const { return Zoom() && Zoom()->IsAlive() && ZoomImage::AnyOpen(); }
    const engine::Sprite* ZoomedSprite() const {
        auto* z = Zoom() ? Zoom()->GetComponent<ZoomImage>() : nullptr;
        return z && z->image ? z->image->sprite().get() : nullptr;
    }
};

TEST_F(LayoutAndZoomTest, BoardRowsAndCellsFollowTheAnswer) {
    struct Case {
        const char* answer;
        int secondLineAfter;
        int rows;           // of tiles, as laid out
        bool twoLineCells;  // the two-row answer's 70 × 70 cells (narrower if they would not fit)
    };
    const Case cases[] = {
        {"argentina", 30, 2, false},                         // 9 letters
        {"kazakhstan", 30, 3, false},                        // 10 letters
        {"bosnia and herzegovina", 12, 3, true},             // 20 letters on two rows
        {"saint vincent and the grenadines", 40, 3, false},  // 28 letters, 28 tiles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        OpenWord(c.answer, c.secondLineAfter);
        h.StepFrames(2);
        EXPECT_EQ(Board()->constraintCount(), c.rows);
        std::set<int> rows;
        auto* board = h.Find("GameCanvas/Level/Letters/Board");
        const engine::Rect boardRect = board->rectTransform()->WorldRect();
        auto* screen = quiz::testing::ShownPart(&quiz::ScreenParts::frontend).get();
        ASSERT_NE(screen, nullptr);
        for (auto& tile : screen->letterList) {
            if (!tile || !tile->gameObject()->activeSelf()) continue;
            const engine::Rect r = tile->rectTransform()->WorldRect();
            rows.insert(static_cast<int>(std::lround(r.center().y * 100)));
            // Every tile stays on the board, however long the name.
            EXPECT_GE(r.xMin(), boardRect.xMin() - 1e-3f);
            EXPECT_LE(r.xMax(), boardRect.xMax() + 1e-3f);
        }
        EXPECT_EQ(static_cast<int>(rows.size()), c.rows);
        auto* twoRow =
            h.Find("GameCanvas/Level/Letters/Fields2Row")->GetComponent<engine::GridLayoutGroup>();
        if (c.twoLineCells) {
            EXPECT_FLOAT_EQ(twoRow->cellSize().y, 70);
            EXPECT_LE(twoRow->cellSize().x, 70);
        } else {
            EXPECT_FLOAT_EQ(twoRow->cellSize().y, 100) << "the scene's own cells";
        }
        engine::SceneManager::LoadScene(0);
        h.StepFrames(2);
    }
}

TEST_F(LayoutAndZoomTest, TallScreensLiftTheButtonRowUnderTheBoard) {
    struct Case {
        int width, height;
        float lift;
    };
    // 1.78 and just under 1.9 keep the row; 1.9 itself and 2.17 lift it.
    const Case cases[] = {{1080, 1920, 0}, {1080, 2040, 0}, {1080, 2052, 70}, {1080, 2340, 70}};
    const float sceneY = -740;  // Level/Letters/Input in the scene
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        OpenWord("chad", 30);
        h.StepFrames(2);
        const float lift = c.lift;
        EXPECT_FLOAT_EQ(
            h.Find("GameCanvas/Level/Letters/Input")->rectTransform()->anchoredPosition().y,
            sceneY + lift);
        engine::SceneManager::LoadScene(0);
        h.StepFrames(2);
    }
}

TEST_F(LayoutAndZoomTest, QuestionFlagOpensFullScreenAndTheNextTapOrBackClosesIt) {
    SetCategory("europe_Flag", 4);
    OpenGame();
    auto* picture = h.Find("GameCanvas/Level/Task/Picture/TaskImage");
    const engine::Sprite* flag = picture->GetComponent<engine::Image>()->sprite().get();
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(h.Find("GameCanvas/Level/Task/Picture/TaskImage/ZoomBadge")->activeInHierarchy());

    ASSERT_TRUE(h.Tap(picture->Path()).ok());
    ASSERT_TRUE(ZoomOpen());
    EXPECT_EQ(ZoomedSprite()->name(), flag->name()) << "the same flag";
    EXPECT_FALSE(h.Tap(h.Find("GameCanvas/AnswerBox/Answer0")->Path()).ok())
        << "the view covers the board";
    // Nor do the answer keys reach the board under it.
    for (const char* key : {"1", "2", "3", "4"}) ASSERT_TRUE(h.Key(key).ok());
    h.StepFrames(2);
    for (auto* b : ShownAnswers()) {
        EXPECT_FALSE(AnimFlag(b, "ClickedRight")) << b->name();
        EXPECT_FALSE(AnimFlag(b, "ClickedFalse")) << b->name();
    }
    ASSERT_TRUE(h.Tap("GameCanvas/ZoomImage/Shade").ok());
    h.StepFrames(1);
    EXPECT_FALSE(ZoomOpen());
    EXPECT_EQ(quiz::testing::ShownQuestion().isPaused, false) << "closing picked nothing";

    // Back closes the view and only the view: no pause menu behind it.
    ASSERT_TRUE(h.Tap(picture->Path()).ok());
    ASSERT_TRUE(ZoomOpen());
    ASSERT_TRUE(h.Key("escape").ok());
    h.StepFrames(1);
    EXPECT_FALSE(ZoomOpen());
    EXPECT_FALSE(h.Find("GameCanvas/Popups/MenuPopup")->activeSelf());
    ASSERT_TRUE(h.Key("escape").ok());
    h.StepFrames(1);
    EXPECT_TRUE(h.Find("GameCanvas/Popups/MenuPopup")->activeSelf())
        << "the next back is the question's again";
}

TEST_F(LayoutAndZoomTest, NoZoomWhileTheLevelIsPaused) {
    SetCategory("europe_Flag", 4);
    OpenGame();
    auto* picture = h.Find("GameCanvas/Level/Task/Picture/TaskImage");
    auto* zoom = picture->GetComponent<ImageToZoom>();
    // A pick being handled holds the pause flag: a tap on the flag then opens nothing.
    quiz::testing::ShownQuestion().isPaused = true;
    ASSERT_TRUE(h.Tap(picture->Path()).ok());
    EXPECT_FALSE(ZoomOpen());
    quiz::testing::ShownQuestion().isPaused = false;
    // The hints window and the pause menu hold it too, whatever reaches the picture.
    for (const char* window : {"GameCanvas/Popups/HintsPopup", "GameCanvas/Popups/MenuPopup"}) {
        SCOPED_TRACE(window);
        h.Find(window)->SetActive(true);
        h.StepFrames(1);
        ASSERT_TRUE(quiz::testing::ShownQuestion().isPaused);
        EXPECT_EQ(zoom->OpenZoom(), nullptr);
        h.StepFrames(1);
        EXPECT_FALSE(ZoomOpen());
        h.Find(window)->SetActive(false);
        h.StepFrames(1);
    }
    EXPECT_NE(zoom->OpenZoom(), nullptr) << "unpaused, it opens";
}

TEST_F(LayoutAndZoomTest, OptionFlagsZoomFromTheirBadgeWithoutPicking) {
    SetCategory("sa_Country", 4);
    SetCoins(100);
    OpenGame();
    h.Step(0.6f);
    const int coins = gc->Coins();
    EXPECT_FALSE(h.Find("GameCanvas/Level/Task/Picture/TaskImage/ZoomBadge")->activeInHierarchy())
        << "a name card has no picture to zoom";
    // Behind the card lies the answer's own flag, see-through: it never zooms.
    EXPECT_EQ(
        h.Find("GameCanvas/Level/Task/Picture/TaskImage")->GetComponent<ImageToZoom>()->OpenZoom(),
        nullptr);
    const auto answers = ShownAnswers();
    ASSERT_FALSE(answers.empty());
    auto* flag = answers[1]->FindChild("Flag");
    ASSERT_TRUE(flag->activeInHierarchy());
    ASSERT_TRUE(h.Tap(flag->Path() + "/Zoom").ok());
    ASSERT_TRUE(ZoomOpen());
    // The same flag, from a picture at least as large as the option's small one.
    const engine::Sprite* small = flag->GetComponent<engine::Image>()->sprite().get();
    ASSERT_NE(ZoomedSprite(), nullptr);
    EXPECT_EQ(ZoomedSprite()->name(), small->name());
    EXPECT_GT(ZoomedSprite()->texture()->height(), small->texture()->height());
    ASSERT_TRUE(h.Key("escape").ok());
    h.StepFrames(2);
    EXPECT_FALSE(ZoomOpen());
    for (auto* b : answers) {
        EXPECT_FALSE(AnimFlag(b, "ClickedRight")) << b->name();
        EXPECT_FALSE(AnimFlag(b, "ClickedFalse")) << b->name();
    }
    EXPECT_EQ(gc->Coins(), coins) << "nothing was paid or earned";
}

TEST_F(LayoutAndZoomTest, WinPopupFlagZoomsWhileTheLevelIsOver) {
    SetCategory("europe_Flag", 4);
    OpenGame();
    Tap(RightAnswer());
    h.Step(1.5f);
    ASSERT_TRUE(h.Find("GameCanvas/Popups/WinPopup")->activeSelf());
    // A completed level stays paused behind its popup (a spelled answer leaves
    // it so); the popup's own flag still zooms.
    quiz::testing::ShownQuestion().isPaused = true;
    const std::string image = "GameCanvas/Popups/WinPopup/Main/WinCanvas/Image";
    ASSERT_TRUE(h.Tap(image).ok());
    ASSERT_TRUE(ZoomOpen());
    EXPECT_EQ(ZoomedSprite()->name(),
              h.Find(image)->GetComponent<engine::Image>()->sprite()->name());
    ASSERT_TRUE(h.Key("escape").ok());
    h.StepFrames(2);
    EXPECT_FALSE(ZoomOpen());
    EXPECT_TRUE(h.Find("GameCanvas/Popups/WinPopup")->activeSelf())
        << "back closed the view, not the popup";
}

}  // namespace
}  // namespace quiz::testing
