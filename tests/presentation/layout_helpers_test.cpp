// The small layout and touch helpers of the screens, each on a canvas of its
// own: text-sized badges, the stepping spinner, the larger tap zone, the
// pressed flag and the width refreshes of text-sized buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/motion.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "presentation/auto_resize_button_width.h"
#include "presentation/button_anim.h"
#include "presentation/button_size_adjuster.h"
#include "presentation/encrease_tap_area.h"
#include "presentation/force_update_button_widths.h"
#include "presentation/loading_circle.h"
#include "presentation/resize_image_to_text.h"

namespace quiz::testing {
namespace {

class LayoutHelpers : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::SetPrintEnabled(false); }
    void TearDown() override {
        engine::SceneManager::Reset();
        h.StepFrames(1);
    }

    // Loads a scene whose single root canvas holds `children` (prefab JSON).
    void Load(const std::string& children) {
        const std::string json = R"({"roots": [{"name": "Canvas",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Canvas"}], "children": [)" +
                                 children + "]}]}";
        auto prefab = engine::Prefab::Parse(json, "scenes/helpers.json");
        ASSERT_TRUE(prefab.ok()) << prefab.error();
        engine::SceneManager::LoadSceneFromPrefab(*prefab, "helpers");
        h.StepFrames(1);
    }
    engine::GameObject* Find(const std::string& path) const { return h.Find("Canvas/" + path); }
    static float Width(const engine::GameObject* o) { return o->rectTransform()->size().x; }

    engine::testing::Harness h;
};

constexpr const char* kBadge = R"({"name": "Badge", "rect": {"size": [50, 60]},
    "components": [{"type": "Image"}, {"type": "ResizeImageToText"}],
    "children": [{"name": "Label", "rect": {"size": [30, 60]}, "components": [{"type": "Text", "text": "Hi"}]}]})";

TEST_F(LayoutHelpers, BadgeTakesTheWidthOfItsTextInCharacters) {
    struct Case {
        const char* text;
        float image, label;
    };
    // 25 a character plus 40 for the text, 20 more for the image; Cyrillic
    // letters are two bytes but one character each.
    const Case cases[] = {{"Hello", 185, 165}, {"Привет", 210, 190}, {"", 60, 40}};
    Load(kBadge);
    auto* badge = Find("Badge");
    auto* label = Find("Badge/Label");
    auto* resize = badge->GetComponent<ResizeImageToText>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->GetComponent<engine::Text>()->SetText(c.text);
        resize->UpdateSizes();
        EXPECT_FLOAT_EQ(Width(badge), c.image);
        EXPECT_FLOAT_EQ(Width(label), c.label);
        EXPECT_FLOAT_EQ(badge->rectTransform()->size().y, 60) << "heights stay";
    }
}

TEST_F(LayoutHelpers, BadgeFollowsAChangingTextUntilItIsStableThenOnlyAfterRefresh) {
    Load(kBadge);
    auto* badge = Find("Badge");
    auto* text = Find("Badge/Label")->GetComponent<engine::Text>();
    auto* resize = badge->GetComponent<ResizeImageToText>();
    // A text that changes every frame for one second is followed all along.
    std::string typed;
    for (int frame = 0; frame < 60; ++frame) {
        typed += frame % 2 ? "a" : "b";
        if (typed.size() > 12) typed.erase(0, 1);
        text->SetText(typed);
        h.StepFrames(1);
        ASSERT_TRUE(resize->monitoring()) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(Width(badge), 25 * 12 + 60);
    // Then 0.2 seconds more: eleven quiet frames are not yet enough, twelve are.
    h.StepFrames(11);
    EXPECT_TRUE(resize->monitoring());
    h.StepFrames(1);
    EXPECT_FALSE(resize->monitoring());
    // A later change is not followed until Refresh.
    text->SetText("Hello");
    h.StepFrames(3);
    EXPECT_FLOAT_EQ(Width(badge), 25 * 12 + 60);
    resize->Refresh();
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(Width(badge), 185);
}

TEST_F(LayoutHelpers, SpinnerStepsATenthOfATurnEveryFifthFrameAndTurnsOnceIn50) {
    Load(
        R"({"name": "Spinner", "components": [{"type": "LoadingCircle", "circle": "@Canvas/Spinner/Circle"}],
             "children": [{"name": "Circle", "components": [{"type": "Image"}]}]})");
    auto* circle = Find("Spinner/Circle");
    auto* spinner = Find("Spinner")->GetComponent<LoadingCircle>();
    const int counted = spinner->counter;  // the frame of Load already ran one Update
    struct Case {
        int frames;  // since the spinner started
        float degrees;
    };
    const Case cases[] = {{4, 0}, {5, -36}, {9, -36}, {10, -72}, {49, -324}, {50, 0}, {55, -36}};
    int done = counted;
    for (const Case& c : cases) {
        h.StepFrames(c.frames - done);
        done = c.frames;
        const float turned = std::fmod(circle->transform().localRotation(), 360.f);
        const float expected = std::fmod(c.degrees, 360.f);
        // 0 and -360 are the same position.
        EXPECT_NEAR(std::remainder(turned - expected, 360.f), 0.f, 1e-3f)
            << c.frames << " frames: " << turned;
    }
}

TEST_F(LayoutHelpers, WithCalmMotionTheSpinnerTicksTwiceASecond) {
    engine::Motion::SetReduced(true);
    Load(
        R"({"name": "Spinner", "components": [{"type": "LoadingCircle", "circle": "@Canvas/Spinner/Circle"}],
             "children": [{"name": "Circle", "components": [{"type": "Image"}]}]})");
    auto* circle = Find("Spinner/Circle");
    const int counted = Find("Spinner")->GetComponent<LoadingCircle>()->counter;
    h.StepFrames(29 - counted);
    EXPECT_NEAR(circle->transform().localRotation(), 0.f, 1e-3f);
    h.StepFrames(1);
    EXPECT_NEAR(circle->transform().localRotation(), -36.f, 1e-3f);
    engine::Motion::SetReduced(false);
}

TEST_F(LayoutHelpers, TapZoneActsOnTheControlAndIsNeverSmallerThanIt) {
    // The canvas is 1080 × 1920 with its origin at the lower left; the control
    // sits at its centre.
    Load(R"({"name": "Icon", "rect": {"size": [60, 60]},
             "components": [{"type": "Image"}, {"type": "Button"}, {"type": "EncreaseTapArea", "width": 200, "height": 10}]})");
    auto* icon = Find("Icon");
    auto* area = icon->GetComponent<EncreaseTapArea>();
    ASSERT_NE(area->zone(), nullptr);
    EXPECT_EQ(area->zone()->name(), EncreaseTapArea::kZoneName);
    EXPECT_FLOAT_EQ(area->width, 200);
    EXPECT_FLOAT_EQ(area->height, 60) << "raised to the control's own height";
    int clicks = 0;
    icon->GetComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    auto press = [&](float dx) {
        const engine::Vec2 at{540 + dx, 960};
        engine::EventSystem::ProcessPointerDown(-1, at);
        engine::EventSystem::ProcessPointerUp(-1, at);
        h.StepFrames(1);
    };
    press(80);  // outside the 60-unit icon, inside the 200-unit zone
    EXPECT_EQ(clicks, 1);
    press(120);  // outside both
    EXPECT_EQ(clicks, 1);
    area->SetSize(10, 300);
    EXPECT_FLOAT_EQ(area->width, 60);
    EXPECT_FLOAT_EQ(area->zone()->rectTransform()->size().y, 300);
    press(80);
    EXPECT_EQ(clicks, 1) << "the zone shrank to the control's width";
}

TEST_F(LayoutHelpers, PressedFlagFollowsThePressWhileTheButtonStillClicks) {
    Load(R"({"name": "Key", "rect": {"size": [200, 100]},
             "components": [{"type": "Image"}, {"type": "Button"}, {"type": "ButtonAnim"},
                            {"type": "Animator", "controller": {"parameters": [{"name": "isPressed", "type": "bool"}],
                             "defaultState": "Idle", "states": [{"name": "Idle"}], "transitions": []}}]})");
    auto* key = Find("Key");
    auto* animator = key->GetComponent<engine::Animator>();
    auto* button = key->GetComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    animator->SetBool("isPressed", true);
    key->SetActive(false);
    key->SetActive(true);
    EXPECT_FALSE(animator->GetBool("isPressed")) << "enabling clears the flag";
    engine::EventSystem::ProcessPointerDown(-1, {540, 960});
    EXPECT_TRUE(animator->GetBool("isPressed"));
    EXPECT_TRUE(button->isPressed()) << "the button hears the same press";
    engine::EventSystem::ProcessPointerUp(-1, {540, 960});
    EXPECT_FALSE(animator->GetBool("isPressed"));
    EXPECT_EQ(clicks, 1);
}

// Two buttons sized by their text, one with a fitter and one without; their
// texts change and a refresh must show the new width at once, before any
// layout pass of a frame.
constexpr const char* kButtons = R"({"name": "Row", "rect": {"size": [1000, 200]}, "children": [
    {"name": "Fitted", "rect": {"size": [10, 100]},
     "components": [{"type": "Image"}, {"type": "Button"}, {"type": "HorizontalLayoutGroup", "childControlWidth": true},
                    {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}, {"type": "ButtonSizeAdjuster"}],
     "children": [{"name": "Label", "rect": {"size": [10, 100]}, "components": [{"type": "Text", "text": "Go", "fontSize": 40}]}]},
    {"name": "Plain", "rect": {"size": [10, 100]},
     "components": [{"type": "Image"}, {"type": "Button"}, {"type": "HorizontalLayoutGroup", "childControlWidth": true}],
     "children": [{"name": "Label", "rect": {"size": [10, 100]}, "components": [{"type": "Text", "text": "Go", "fontSize": 40}]}]}]})";

TEST_F(LayoutHelpers, WidthRefreshesShowTheNewTextWidthAtOnce) {
    Load(kButtons);
    auto* row = Find("Row");
    auto* fitted = Find("Row/Fitted");
    auto* label = Find("Row/Plain/Label");
    const float shortWidth = Width(fitted);

    // UpdateTextAndResize: the text and the width of its button in one call.
    fitted->GetComponent<ButtonSizeAdjuster>()->UpdateTextAndResize("Continue playing");
    EXPECT_EQ(h.Text(Find("Row/Fitted/Label")), "Continue playing");
    const float longWidth = Width(fitted);
    EXPECT_GT(longWidth, shortWidth + 100);

    // AdjustButtonWidths lays out fitted buttons only, UpdateButtonWidths every button.
    Find("Row/Fitted/Label")->GetComponent<engine::Text>()->SetText("Go");
    label->GetComponent<engine::Text>()->SetText("A much longer label");
    label->rectTransform()->SetSizeDelta({5, 100});
    auto* adjust = row->AddComponent<AutoResizeButtonWidth>();
    adjust->AdjustButtonWidths();
    EXPECT_FLOAT_EQ(Width(fitted), shortWidth);
    EXPECT_FLOAT_EQ(Width(label), 5) << "a button without a fitter is left to the frame's layout";
    auto* force = row->AddComponent<ForceUpdateButtonWidths>();
    force->UpdateButtonWidths();
    EXPECT_GT(Width(label), 100) << "its label is laid out at once";
}

}  // namespace
}  // namespace quiz::testing
