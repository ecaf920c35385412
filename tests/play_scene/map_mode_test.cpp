// The Map mode on the real game scene, over a small map built in code: Europe's
// fixture countries as squares on a grid, Greece a marker only.
#include <algorithm>
#include <set>

#include "content/level_data.h"
#include "content/world_map.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "play/chose_an_answer_manager.h"
#include "play/teaching_card.h"
#include "play/level_frontend_controller.h"
#include "play/level_state_controller.h"
#include "presentation/map_view.h"
#include "scene_fixture.h"
#include "support/map_bytes.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

using engine::PlayerPrefs;
using engine::Vec2;

std::vector<Vec2> Square(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

testmap::Place Box(const char* id, float x0, float y0, float x1, float y1) {
    return {id, {Square(x0, y0, x1, y1)}, {0, 1, 2, 0, 2, 3}, {(x0 + x1) / 2, (y0 + y1) / 2}, 0};
}

std::shared_ptr<const WorldMap> FixtureMap() {
    const engine::Rect world{0, 0, 100, 100};
    const std::vector<testmap::Region> regions{{"europe", {0, 0, 100, 80}}};
    const std::vector<testmap::Place> places{
        Box("france", 10, 10, 30, 30),  Box("germany", 30, 10, 50, 30), Box("italy", 10, 30, 30, 50),
        Box("spain", 50, 10, 70, 30),   Box("poland", 50, 30, 70, 50),  Box("austria", 30, 30, 50, 50),
        Box("russia", 70, 10, 95, 50),  {"greece", {}, {}, {20, 70}, 1},
    };
    return WorldMap::FromBytes(testmap::Write(world, regions, places));
}

class MapModeTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        map = FixtureMap();
        ASSERT_TRUE(map);
        MapView::UseMap(map);
    }
    void TearDown() override {
        MapView::UseMap(nullptr);
        SceneFixture::TearDown();
    }
    LevelDataListWrapper Queue() const { return QuestionQueueStore::LoadOrEmpty(category); }
    // A stored queue of "find it" questions (no wrong answers) for these places.
    void StoreFindIt(std::vector<std::string> ids, int index = 0) {
        LevelDataListWrapper q;
        for (const auto& id : ids) q.Levels.push_back({id, {}, id});
        q.CurrentLevelIndex = index;
        QuestionQueueStore::Save(category, q);
    }
    MapView* View() const {
        auto* o = h.Find("GameCanvas/Level/MapQuestion/View");
        return o ? o->GetComponent<MapView>() : nullptr;
    }
    std::string Prompt() const { return h.Text("GameCanvas/Level/MapQuestion/Prompt/Text"); }
    // A tap through the input layer at a map point, moved by `canvasOffset`.
    void TapMap(Vec2 mapPoint, Vec2 canvasOffset = {0, 0}) {
        const Vec2 at = View()->MapToCanvas(mapPoint) + canvasOffset;
        engine::Input::PostMouseButton(0, true, engine::Input::CanvasToScreen(at));
        h.StepFrames(1);
        engine::Input::PostMouseButton(0, false, engine::Input::CanvasToScreen(at));
        h.StepFrames(1);
    }
    int Mistakes() const { return PlayerPrefs::GetInt("l_" + category); }
    std::shared_ptr<const WorldMap> map;
};

TEST_F(MapModeTest, AHighlightedPlaceOffersFourDistinctNamesWithOneRight) {
    SetCategory("europe_Map", 8);
    OpenGame();
    const auto queue = Queue();
    ASSERT_EQ(queue.Levels.size(), 8u);
    // The kinds take turns: highlighted places with names, then "find it" ones without.
    for (std::size_t i = 0; i < queue.Levels.size(); ++i)
        EXPECT_EQ(ChoseAnAnswerManager::IsFindIt(queue.Levels[i]), i % 2 == 1) << i;
    const LevelData& q = queue.Levels[0];
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->highlight(), q.CorrectAnswer);
    EXPECT_FALSE(h.Find("GameCanvas/Level/Task/Picture/TaskImage/ZoomBadge")->activeInHierarchy())
        << "the hidden flag under the map does not zoom";
    std::set<std::string> labels;
    int right = 0;
    for (auto* b : ShownAnswers()) {
        labels.insert(Label(b));
        right += Label(b) == DisplayName(q.CorrectAnswer) ? 1 : 0;
    }
    EXPECT_EQ(ShownAnswers().size(), 4u);
    EXPECT_EQ(labels.size(), 4u) << "four different names";
    EXPECT_EQ(right, 1);
    for (const auto& w : q.WrongAnswers) EXPECT_TRUE(map->Find(w)) << w << " is a place of the region";
    // The same option machinery: the right name pays and steps the queue.
    const int coins = gc->Coins();
    Tap(RightAnswer());
    h.StepFrames(1);
    EXPECT_EQ(Queue().CurrentLevelIndex, 1);
    EXPECT_EQ(gc->Coins(), coins + ChoseAnAnswerManager::kRightAnswerReward);
}

TEST_F(MapModeTest, FindItAnswersByTheTappedShapeAndNamesAWrongOne) {
    SetCategory("europe_Map", 2);
    StoreFindIt({"france", "italy"});
    OpenGame();
    EXPECT_FALSE(h.Find("GameCanvas/AnswerBox")->activeSelf()) << "the map is the board";
    EXPECT_NE(Prompt().find("France"), std::string::npos) << Prompt();
    EXPECT_TRUE(View()->highlight().empty()) << "the place to find is not shown";

    TapMap({40, 20});  // Germany, next door
    EXPECT_EQ(View()->marked(), "germany");
    EXPECT_NE(Prompt().find("Germany"), std::string::npos) << "the tapped place is named: " << Prompt();
    EXPECT_EQ(Mistakes(), 1);
    EXPECT_EQ(Queue().CurrentLevelIndex, 0);
    h.Step(1.5f);
    TapMap({45, 25});  // Germany again: its mistake is already counted
    EXPECT_EQ(Mistakes(), 1);
    h.Step(1.5f);
    TapMap({50, 70});  // the sea
    EXPECT_EQ(Mistakes(), 1) << "a tap on the sea is no answer";

    const int coins = gc->Coins();
    TapMap({12, 28});  // inside France, near its corner
    EXPECT_EQ(Queue().CurrentLevelIndex, 1);
    EXPECT_EQ(gc->Coins(), coins + ChoseAnAnswerManager::kRightAnswerReward);
    EXPECT_EQ(View()->highlight(), "france") << "the found place lights up";
    EXPECT_EQ(Mistakes(), 1);
}

TEST_F(MapModeTest, OnlyTheSecondChanceIsSoldOnAFindItMapAndItTakesOneWrongTap) {
    SetCategory("europe_Map", 1);
    StoreFindIt({"france"});
    SetCoins(100);
    OpenGame();
    auto* screen = quiz::testing::ShownPart(&quiz::ScreenParts::frontend).get();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsHintUseful(Hint::one_option)) << "no options to take away";
    EXPECT_FALSE(screen->IsHintUseful(Hint::two_options));
    ASSERT_TRUE(screen->IsHintUseful(Hint::chance));
    screen->UseHint(Hint::chance);
    h.StepFrames(1);
    EXPECT_EQ(gc->Coins(), 100 - quiz::testing::ShownQuestion().GetHintPrice(Hint::chance));

    TapMap({40, 20});  // Germany: the chance takes it
    h.Step(1.3f);
    EXPECT_EQ(Mistakes(), 0);
    EXPECT_EQ(View()->marked(), "germany");
    TapMap({20, 40});  // Italy: that one counts
    h.Step(1.3f);
    EXPECT_EQ(Mistakes(), 1);
}

TEST_F(MapModeTest, TheKeyboardFindsAPlaceUnderTheCross) {
    SetCategory("europe_Map", 1);
    StoreFindIt({"france"});
    OpenGame();
    // The map opens centred on Europe's view, (50, 40) on the fixture; each arrow moves the cross 120 canvas units.
    for (const char* key : {"left", "left"}) ASSERT_TRUE(h.Key(key));
    EXPECT_TRUE(View()->aimShown());
    ASSERT_TRUE(h.Key("space"));  // the cross is on Italy
    EXPECT_EQ(View()->marked(), "italy");
    EXPECT_EQ(Mistakes(), 1);
    h.Step(1.5f);
    ASSERT_TRUE(TeachingCard::IsOpen());  // the miss teaches France
    ASSERT_TRUE(h.Key("return"));
    ASSERT_TRUE(h.Key("up"));  // up the map, onto France
    ASSERT_TRUE(h.Key("space"));
    EXPECT_EQ(Queue().CurrentLevelIndex, 1);
}

TEST_F(MapModeTest, ASmallPlaceCountsWithinItsRing) {
    const Vec2 greece{20, 70};
    struct Case {
        const char* what;
        Vec2 offset;  // canvas units from the marker
        bool answers;
    } cases[] = {
        {"on the marker", {0, 0}, true},
        {"within the ring a fingertip wide", {MapView::kMinRingRadius * 0.8f, 0}, true},
        {"a finger's tolerance off, on the sea", {0, -MapView::kFingerTolerance * 0.95f}, true},
        {"well beyond a finger, on the sea", {0, -MapView::kFingerTolerance * 1.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCategory("europe_Map", 1);
        StoreFindIt({"greece"});
        OpenGame();
        TapMap(greece, c.offset);
        EXPECT_EQ(Queue().CurrentLevelIndex, c.answers ? 1 : 0);
        EXPECT_EQ(Mistakes(), 0);
        QuestionQueueStore::Delete(category);
    }
}

TEST_F(MapModeTest, AStoredMapQueueResumesWithTheSameQuestions) {
    SetCategory("europe_Map", 8);
    OpenGame();
    const auto generated = Queue();
    Tap(RightAnswer());
    h.Step(0.2f);
    PlayerPrefs::Save();
    const std::string stored = StoredQueueText();
    // A "find it" question keeps the stored form: an empty list of wrong answers.
    EXPECT_NE(stored.find(R"("WrongAnswers":[])"), std::string::npos) << stored;

    OpenGame();  // the screen opens anew, as after a restart, from the stored text alone
    auto resumed = Queue();
    EXPECT_EQ(resumed.CurrentLevelIndex, 1);
    EXPECT_EQ(resumed.Levels, generated.Levels);
    const LevelData& q = resumed.Levels[1];
    EXPECT_TRUE(ChoseAnAnswerManager::IsFindIt(q));
    EXPECT_NE(Prompt().find(DisplayName(q.CorrectAnswer)), std::string::npos) << Prompt();
    TapMap(map->Find(q.CorrectAnswer)->marker);
    EXPECT_EQ(Queue().CurrentLevelIndex, 2);
}

}  // namespace
}  // namespace quiz::testing
