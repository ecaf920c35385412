// The map view on a small map built in code: how it fits a region, follows
// drags, the wheel and pinches, names what a tap lands on, and draws again
// only when something changed.
#include "presentation/map_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/world_map.h"
#include "engine/anim/motion.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/display.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input.h"
#include "presentation/map_controls.h"
#include "support/map_bytes.h"

namespace quiz::testing {
namespace {

using engine::Rect;
using engine::Vec2;

// The corners run round the rectangle from (x0, y0), so the indices {0, 1, 2, 0, 2, 3} in SmallMap
// cut it into two triangles along the diagonal between corners 0 and 2.
std::vector<Vec2> Square(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Two neighbours in the west, an island known by its marker in the east.
// The wheel, the keys and the buttons ease their moves (about 150 ms); the
// checks of where a move ends step past that.
std::shared_ptr<const WorldMap> SmallMap() {
    const std::vector<testmap::Place> places{
        {"west", {Square(10, 10, 30, 40)}, {0, 1, 2, 0, 2, 3}, {20, 25}, 0},
        {"east", {Square(30, 10, 50, 40)}, {0, 1, 2, 0, 2, 3}, {40, 25}, 0},
        {"isle", {}, {}, {80, 25}, 0.5f},
        {"rock", {}, {}, {84, 28}, 0.5f},  // a neighbour 5 away: each reaches 2.5
    };
    return WorldMap::FromBytes(testmap::Write({0, 0, 100, 50}, {{"west", {10, 10, 40, 30}}}, places));
}

class MapViewTest : public ::testing::Test {
  protected:
    // Options() has to be static, as it is called before the fixture's members exist.
    MapViewTest() : h(Options()) {}
    static engine::testing::Harness::Options Options() {
        engine::testing::Harness::Options o;
        o.backend = "software";
        o.width = 540;
        o.height = 960;
        return o;
    }
    void SetUp() override {
        engine::Log::SetPrintEnabled(false);
        map = SmallMap();
        ASSERT_TRUE(map);
        auto* canvas = engine::GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<engine::Canvas>();
        auto* o = engine::GameObject::Create("Map", canvas, true);
        o->rectTransform()->SetSizeDelta({1000, 600});
        view = o->AddComponent<MapView>();
        // FitRegion below takes a region by name, so the map holding the names is set first.
        view->SetMap(map);
        // Every report is kept, including an empty id, so a test can tell a tap on nothing from no
        // tap at all.
        view->onPlaceTapped.AddListener([this](const std::string& id) { tapped.push_back(id); });
        view->FitRegion("west");
        h.StepFrames(2);
    }
    void TearDown() override {
        engine::SceneManager::Reset();
        h.StepFrames(1);
    }
    // Each helper posts one event and runs one frame, so two fingers never move in the same frame.
    // Positions are canvas units and must be converted: the view's centre (540, 960) would be a
    // corner of this 540 x 960 screen.
    void Press(int finger, Vec2 canvas) {
        engine::Input::PostTouch(finger, engine::TouchPhase::Began, engine::Input::CanvasToScreen(canvas));
        h.StepFrames(1);
    }
    void Move(int finger, Vec2 canvas) {
        engine::Input::PostTouch(finger, engine::TouchPhase::Moved, engine::Input::CanvasToScreen(canvas));
        h.StepFrames(1);
    }
    void Lift(int finger, Vec2 canvas) {
        engine::Input::PostTouch(finger, engine::TouchPhase::Ended, engine::Input::CanvasToScreen(canvas));
        h.StepFrames(1);
    }
    // The tolerance holds for each axis on its own, in the units of the points compared: map units
    // or canvas units.
    static void ExpectNear(Vec2 got, Vec2 want, float tolerance, const char* what) {
        EXPECT_NEAR(got.x, want.x, tolerance) << what;
        EXPECT_NEAR(got.y, want.y, tolerance) << what;
    }

    engine::testing::Harness h;
    std::shared_ptr<const WorldMap> map;
    MapView* view = nullptr;
    std::vector<std::string> tapped;
};

constexpr Vec2 kMiddle{540, 960};  // the view's centre on the canvas

TEST_F(MapViewTest, ARegionFitsWholeAndCentred) {
    // West's view is 40 x 30 map units from (10, 10) in a 1000 x 600 rect: the height decides.
    EXPECT_NEAR(view->scale() * 30, 600, 0.5f);
    // The scale is canvas units per map unit: 600 / 30 = 20 is smaller than 1000 / 40 = 25, so the
    // region fills the height and takes 800 of the 1000 units of width.
    ExpectNear(view->CanvasToMap(kMiddle), {30, 25}, 0.01f, "centred");
    // The edge at x = 10 lies 20 map units left of the centre at x = 30, so 20 * 20 = 400 canvas
    // units left: x = 140.
    ExpectNear(view->MapToCanvas({10, 25}), {540 - 20 * 20, 960}, 0.5f, "the region's left edge");
    ExpectNear(view->CanvasToMap(view->MapToCanvas({33, 17})), {33, 17}, 1e-3f, "there and back");
    // Map y runs down, the canvas's up.
    EXPECT_GT(view->MapToCanvas({25, 10}).y, view->MapToCanvas({25, 30}).y);
}

TEST_F(MapViewTest, DragWheelAndPinchKeepTheMapUnderTheFingers) {
    // A drag carries the point under the finger along.
    const Vec2 grabbed = view->CanvasToMap(kMiddle);
    Press(1, kMiddle);
    for (int i = 1; i <= 10; ++i) Move(1, kMiddle + Vec2{-20.f * i, 10.f * i});
    Lift(1, kMiddle + Vec2{-200, 100});
    ExpectNear(view->MapToCanvas(grabbed), kMiddle + Vec2{-200, 100}, 1, "dragged");
    EXPECT_TRUE(tapped.empty()) << "a drag is no tap";

    // The wheel zooms about the pointer.
    const Vec2 pointer = kMiddle + Vec2{150, -80};
    const Vec2 under = view->CanvasToMap(pointer);
    const float before = view->scale();
    engine::Input::PostMouseMove(engine::Input::CanvasToScreen(pointer));
    h.StepFrames(1);
    engine::Input::PostMouseWheel({0, 2});
    h.Step(0.3f);
    EXPECT_NEAR(view->scale(), before * 1.25f * 1.25f, before * 1e-3f);
    ExpectNear(view->MapToCanvas(under), pointer, 0.5f, "the wheel's point stays put");

    // Two fingers moving apart zoom by their distance about the point between them.
    const Vec2 a = kMiddle + Vec2{-100, 0}, b = kMiddle + Vec2{100, 0};
    const Vec2 between = view->CanvasToMap(kMiddle);
    const float pinched = view->scale();
    Press(1, a);
    Press(2, b);
    for (int i = 1; i <= 10; ++i) {
        Move(1, a - Vec2{10.f * i, 0});
        Move(2, b + Vec2{10.f * i, 0});
    }
    Lift(1, a - Vec2{100, 0});
    Lift(2, b + Vec2{100, 0});
    EXPECT_NEAR(view->scale(), pinched * 2, pinched * 0.02f);
    ExpectNear(view->MapToCanvas(between), kMiddle, 1, "the pinch's middle stays put");
    EXPECT_TRUE(tapped.empty());

    // A view that only shows does not move.
    view->SetInteractive(false);
    const Vec2 centre = view->centre();
    Press(1, kMiddle);
    for (int i = 1; i <= 10; ++i) Move(1, kMiddle + Vec2{30.f * i, 0});
    Lift(1, kMiddle + Vec2{300, 0});
    ExpectNear(view->centre(), centre, 1e-4f, "not interactive");
}

TEST_F(MapViewTest, ATapNamesThePlaceItLandsOn) {
    view->SetView({50, 25}, 0);
    // The whole map is brought into view so that each case's point can be touched; the width
    // limits the scale to 1000 / 100 = 10.
    view->FitTo({0, 0, 100, 50});
    h.StepFrames(1);
    // The nudge is in canvas units because a fingertip's reach does not shrink with the map: 0.7
    // of the minimum ring radius must still hit at this scale.
    struct Case {
        const char* what;
        Vec2 at;        // map units
        Vec2 nudge;     // canvas units
        std::string id;
    } cases[] = {
        {"inside a shape", {15, 20}, {0, 0}, "west"},
        {"just across the shared border", {30.5f, 20}, {0, 0}, "east"},
        {"on a small place's marker", {80, 25}, {0, 0}, "isle"},
        {"beside it, within a fingertip", {80, 25}, {MapView::kMinRingRadius * 0.7f, 0}, "isle"},
        {"the open sea", {80, 45}, {0, 0}, ""},
    };
    for (const Case& c : cases) {
        tapped.clear();
        const Vec2 p = view->MapToCanvas(c.at) + c.nudge;
        Press(1, p);
        Lift(1, p);
        // The sea must report exactly once too, with an empty id. The assertion also guards
        // tapped[0] below.
        ASSERT_EQ(tapped.size(), 1u) << c.what;
        EXPECT_EQ(tapped[0], c.id) << c.what;
    }
}

// "Find it" on a place too small for a finger: the view zooms until a finger's
// tolerance round it is its own and keeps it that far inside its edges; a tap
// a finger off it, any way, then names it. A big place leaves the view alone.
TEST_F(MapViewTest, FindingASmallPlaceStartsZoomedEnoughForAFinger) {
    view->FitRegion("west");
    view->ZoomToFind("west");
    h.StepFrames(1);
    const float fitted = view->scale();
    EXPECT_NEAR(fitted * 30, 600, 0.5f) << "a big place: the fitted view";

    view->ZoomToFind("isle");
    h.Step(0.3f);
    const MapPlace& isle = *map->Find("isle");
    const float finger = MapView::kFingerTolerance / fitted;  // map units at the fitted scale
    ASSERT_GT(MapView::FindZoom(isle, finger), 1.f);
    EXPECT_NEAR(view->scale(), fitted * MapView::FindZoom(isle, finger), fitted * 1e-3f);
    const Vec2 at = view->MapToCanvas(isle.marker);
    const float f = MapView::kFingerTolerance * 0.99f;
    EXPECT_TRUE(std::fabs(at.x - kMiddle.x) <= 500 - f && std::fabs(at.y - kMiddle.y) <= 300 - f)
        << "a finger inside the view: " << at.x << "," << at.y;
    for (const Vec2 off : {Vec2{f, 0}, Vec2{-f, 0}, Vec2{0, f}, Vec2{0, -f}}) {
        tapped.clear();
        Press(1, at + off);
        Lift(1, at + off);
        ASSERT_EQ(tapped.size(), 1u);
        EXPECT_EQ(tapped[0], "isle") << "a finger off by " << off.x << "," << off.y;
    }
    // Past the finger, on the sea: nothing.
    tapped.clear();
    Press(1, at + Vec2{0, 1.5f * MapView::kFingerTolerance});
    Lift(1, at + Vec2{0, 1.5f * MapView::kFingerTolerance});
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], "");
}

TEST_F(MapViewTest, AStillMapIsNotDrawnAgain) {
    // Lets drawing still due from the set-up finish before the count is taken.
    h.StepFrames(2);
    // This counts frames drawn, not frames stepped, so ten steps may leave it unchanged.
    const auto drawn = engine::Display::framesRendered();
    h.StepFrames(10);
    EXPECT_EQ(engine::Display::framesRendered(), drawn) << "nothing changed";
    view->SetHighlight("east");
    h.StepFrames(3);
    EXPECT_EQ(engine::Display::framesRendered(), drawn + 1) << "a new highlight is drawn once";
    // The expected count is cumulative: one draw for the highlight and one for this zoom.
    view->ZoomAt(kMiddle, 1.1f);
    h.StepFrames(3);
    EXPECT_EQ(engine::Display::framesRendered(), drawn + 2) << "a new view is drawn once";
}

// Every eased move takes about 150 ms of frames, each frame a step the same
// way as the last (the scale and both coordinates of the centre never turn
// back), and ends exactly where it was going; a wheel notch keeps the point
// under the pointer still all the way.
TEST_F(MapViewTest, EasedMovesArriveInAboutAHundredAndFiftyMillisecondsWithoutTurningBack) {
    const Vec2 pointer = kMiddle + Vec2{150, -80};
    struct Case {
        const char* what;
        std::function<void()> start;
        bool pointerStill;
    } cases[] = {
        {"a wheel notch", [&] { view->EaseZoomAt(pointer, 1.25f); }, true},
        {"the + button", [&] { MapControls::Zoom(*view, MapControls::kZoomStep); }, false},
        {"an arrow", [&] { MapControls::PanShare(*view, 1, -1); }, false},
        {"closer and across", [&] { view->EaseTo({42, 31}, view->scale() * 7); }, false},
        {"back to the opening view", [&] {
             view->SetView({20, 20}, view->scale() * 3);
             view->EaseHome();
         }, false},
        {"finding a small place", [&] { view->ZoomToFind("isle"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->FitRegion("west");
        h.StepFrames(1);
        c.start();
        ASSERT_TRUE(view->easing());
        const Vec2 goal = view->goalCentre();
        const float goalScale = view->goalScale();
        const Vec2 under = view->CanvasToMap(pointer);
        const Vec2 from = view->centre();
        const float fromScale = view->scale();
        auto towards = [](float was, float now, float from, float to) {
            return (now - was) * (to - from) >= -1e-5f * std::max(1.f, std::fabs(to - from));
        };
        Vec2 was = from;
        float wasScale = fromScale;
        int frames = 0;
        while (view->easing() && frames < 60) {
            h.StepFrames(1);
            ++frames;
            EXPECT_TRUE(towards(wasScale, view->scale(), fromScale, goalScale)) << "frame " << frames;
            EXPECT_TRUE(towards(was.x, view->centre().x, from.x, goal.x)) << "frame " << frames;
            EXPECT_TRUE(towards(was.y, view->centre().y, from.y, goal.y)) << "frame " << frames;
            if (c.pointerStill) ExpectNear(view->MapToCanvas(under), pointer, 0.5f, "the pointer's point");
            was = view->centre();
            wasScale = view->scale();
        }
        EXPECT_GE(frames, 8) << "150 ms at 60 frames a second";
        EXPECT_LE(frames, 10);
        EXPECT_EQ(view->centre(), goal);
        EXPECT_EQ(view->scale(), goalScale);
        EXPECT_NE(goalScale == fromScale && goal == from, true) << "the case moved nothing";
    }
}

// Presses that come faster than the ease add up; a finger stops the ease and
// takes the map from where it is; a pinch past the limits settles back; calm
// motion arrives at once.
TEST_F(MapViewTest, QuickPressesAddUpFingersTakeOverAndCalmMotionArrivesAtOnce) {
    const float fitted = view->scale();
    MapControls::Zoom(*view, 2);
    h.StepFrames(2);
    MapControls::Zoom(*view, 2);
    h.Step(0.3f);
    EXPECT_NEAR(view->scale(), fitted * 4, fitted * 1e-3f);

    MapControls::Zoom(*view, 0.5f);
    h.StepFrames(2);
    ASSERT_TRUE(view->easing());
    Press(1, kMiddle);
    Move(1, kMiddle + Vec2{40, 0});
    EXPECT_FALSE(view->easing()) << "the drag stopped it";
    const Vec2 grabbed = view->CanvasToMap(kMiddle + Vec2{40, 0});
    for (int i = 1; i <= 10; ++i) Move(1, kMiddle + Vec2{40 + 10.f * i, 0});
    ExpectNear(view->MapToCanvas(grabbed), kMiddle + Vec2{140, 0}, 1, "the map under the finger");
    Lift(1, kMiddle + Vec2{140, 0});

    // A pinch may squeeze past the widest view (here the whole world's, half
    // the region's fit); let go, it eases back to it.
    view->FitRegion("west");
    h.StepFrames(1);
    const Vec2 a = kMiddle + Vec2{-200, 0}, b = kMiddle + Vec2{200, 0};
    Press(1, a);
    Press(2, b);
    for (int i = 1; i <= 10; ++i) {
        Move(1, a + Vec2{15.f * i, 0});
        Move(2, b - Vec2{15.f * i, 0});
    }
    EXPECT_LT(view->scale(), fitted / 2 * 0.9f) << "past the limit while pinched";
    Lift(1, a + Vec2{150, 0});
    Lift(2, b - Vec2{150, 0});
    EXPECT_TRUE(view->easing());
    h.Step(0.3f);
    EXPECT_NEAR(view->scale(), fitted / 2, fitted * 1e-4f);

    engine::Motion::SetReduced(true);
    const float before = view->scale();
    MapControls::Zoom(*view, 2);
    EXPECT_FALSE(view->easing());
    EXPECT_NEAR(view->scale(), before * 2, before * 1e-3f) << "there at once";
    engine::Motion::SetReduced(false);
}

}  // namespace
}  // namespace quiz::testing
