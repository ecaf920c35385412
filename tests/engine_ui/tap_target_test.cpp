// A press near a small control: within the minimum target size it goes to the
// control, the nearest of several, never through something drawn over it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A panel with three 60 × 60 buttons (the middle one switched off) and, in the
// top right corner, a cover drawn over one more small button.
constexpr const char* kScene = R"({"roots": [{
  "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Panel", "rect": {"size": [1000, 1000]}, "components": [{"type": "Image"}],
     "children": [
       {"name": "Left", "rect": {"pos": [-100, 0], "size": [60, 60]}, "components": [{"type": "Image"}, {"type": "Button"}]},
       {"name": "Right", "rect": {"pos": [40, 0], "size": [60, 60]}, "components": [{"type": "Image"}, {"type": "Button"}]},
       {"name": "Off", "rect": {"pos": [0, -300], "size": [60, 60]},
        "components": [{"type": "Image"}, {"type": "Button", "interactable": false}]},
       {"name": "Hidden", "rect": {"pos": [300, 300], "size": [60, 60]}, "components": [{"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Cover", "rect": {"pos": [300, 300], "size": [200, 200]}, "components": [{"type": "Image"}]}
  ]}]})";

class TapTargetTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (HasFatalFailure()) return;
        Load(kScene);
        h->StepFrames(1);
        for (const char* name : {"Left", "Right", "Off", "Hidden"})
            h->Find(std::string("Canvas/Panel/") + name)->GetComponent<Button>()->onClick.AddListener([this, name] {
                clicked += name;
            });
        EventSystem::SetMinimumTargetSize(126);
    }
    void TearDown() override {
        EventSystem::SetMinimumTargetSize(0);
        UiTest::TearDown();
    }
    // A press and release at a point given from the canvas centre.
    std::string PressAt(Vec2 fromCentre) {
        clicked.clear();
        const Vec2 at = Input::CanvasToScreen(Vec2{540, 960} + fromCentre);
        Input::PostMouseButton(0, true, at);
        h->StepFrames(1);
        Input::PostMouseButton(0, false, at);
        h->StepFrames(1);
        return clicked;
    }
    std::string clicked;
};

TEST_F(TapTargetTest, APressNearASmallControlReachesIt) {
    struct Case {
        Vec2 at;
        const char* expected;
        const char* why;
    } cases[] = {
        {{-100, 0}, "Left", "on the control"},
        {{-100, 55}, "Left", "outside the drawn 60 units, inside the 126"},
        {{-100, -70}, "", "outside the 126-unit square"},
        {{-20, 0}, "Right", "between the two, nearer the right one's centre"},
        {{-60, 0}, "Left", "between the two, nearer the left one's centre"},
        {{0, -330}, "", "a switched-off control takes nothing"},
        {{300, 240}, "", "the cover is drawn over the hidden control"},
    };
    for (const Case& c : cases) EXPECT_EQ(PressAt(c.at), c.expected) << c.why;
}

TEST_F(TapTargetTest, WithoutAMinimumOnlyTheDrawnShapeCounts) {
    EventSystem::SetMinimumTargetSize(0);
    EXPECT_EQ(PressAt({-100, 55}), "");
    EXPECT_EQ(PressAt({-100, 25}), "Left");
}

}  // namespace
