// Taps, drags, keys and scrolls through the harness, the input layer and the event system.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/testing/script_runner.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Records the drag events it gets.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    struct Seen {
        std::string what;
        Vec2 press, position;
    };
    std::vector<Seen> seen;
    void OnBeginDrag(PointerEventData& e) override { seen.push_back({"begin", e.pressPosition, e.position}); }
    void OnDrag(PointerEventData& e) override { seen.push_back({"drag", e.pressPosition, e.position}); }
    void OnEndDrag(PointerEventData& e) override { seen.push_back({"end", e.pressPosition, e.position}); }
};

// Counts the frames in which "escape" went down.
class BackKeyProbe : public Component {
public:
    int downs = 0, held = 0;
    void Update() override {
        downs += Input::GetKeyDown("escape") ? 1 : 0;
        held += Input::GetKey("escape") ? 1 : 0;
    }
};

// Two 300 × 300 buttons on one spot, a scroll view and a few controls.
constexpr const char* kScene = R"({"roots": [{
  "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Under", "rect": {"pos": [0, 400], "size": [300, 300]}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Over", "rect": {"pos": [0, 400], "size": [300, 300]}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Group", "rect": {"pos": [0, -100], "size": [400, 200]}, "components": [{"type": "CanvasGroup"}],
     "children": [{"name": "Inner", "rect": {"size": [300, 150]}, "components": [{"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Scroll", "rect": {"pos": [0, -500], "size": [400, 300]}, "components": [{"type": "Image"},
       {"type": "ScrollRect", "content": "@Canvas/Scroll/Content", "viewport": "@Canvas/Scroll", "movementType": "Clamped"}],
     "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 900]},
                   "components": [{"type": "Image", "color": "#808080"}]}]},
    {"name": "Toggle", "rect": {"pos": [-350, -100], "size": [100, 100]}, "components": [{"type": "Image"}, {"type": "Toggle"}]},
    {"name": "Slider", "rect": {"pos": [0, -800], "size": [400, 50]}, "components": [{"type": "Image"},
       {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 10}]},
    {"name": "Choices", "rect": {"pos": [0, 800], "size": [600, 100]}, "components": [{"type": "ToggleGroup"}],
     "children": [
       {"name": "A", "rect": {"pos": [-200, 0], "size": [100, 100]}, "components": [{"type": "Image"},
          {"type": "Toggle", "isOn": true, "group": "@Canvas/Choices"}]},
       {"name": "B", "rect": {"pos": [0, 0], "size": [100, 100]}, "components": [{"type": "Image"},
          {"type": "Toggle", "group": "@Canvas/Choices"}]},
       {"name": "C", "rect": {"pos": [200, 0], "size": [100, 100]}, "components": [{"type": "Image"},
          {"type": "Toggle", "group": "@Canvas/Choices"}]}]}
  ]}]})";

class InputTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (HasFatalFailure()) return;
        Load(kScene);
        h->StepFrames(1);
        under = h->Find("Canvas/Under")->GetComponent<Button>();
        over = h->Find("Canvas/Over")->GetComponent<Button>();
        under->onClick.AddListener([this] { ++underClicks; });
        over->onClick.AddListener([this] { ++overClicks; });
    }
    Button* under = nullptr;
    Button* over = nullptr;
    int underClicks = 0, overClicks = 0;
};

TEST_F(InputTest, TheTopmostRaycastTargetTakesTheTap) {
    // A tap aimed at the lower button lands on the one drawn over it; the harness says so.
    Status st = h->Tap("Canvas/Under");
    EXPECT_FALSE(st);
    EXPECT_NE(st.error().find("covered by Canvas/Over"), std::string::npos) << st.error();
    ASSERT_TRUE(h->Tap("Canvas/Over"));
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);
    // An upper image that is no raycast target lets the tap through.
    h->Find("Canvas/Over")->GetComponent<Image>()->SetRaycastTarget(false);
    ASSERT_TRUE(h->Tap("Canvas/Under"));
    EXPECT_EQ(underClicks, 1);
    EXPECT_EQ(overClicks, 1);
    // Sibling order is draw order: moving the lower one last puts it on top.
    h->Find("Canvas/Over")->GetComponent<Image>()->SetRaycastTarget(true);
    h->Find("Canvas/Under")->SetAsLastSibling();
    ASSERT_TRUE(h->Tap("Canvas/Under"));
    EXPECT_EQ(underClicks, 2);
}

TEST_F(InputTest, AScriptWaitsUntilNothingCoversTheTarget) {
    // The lower button is interactable as a control, but a tap on it hits the upper one.
    EXPECT_TRUE(h->Interactable(h->Find("Canvas/Under")).value_or(false));
    EXPECT_FALSE(h->Usable(h->Find("Canvas/Under")));
    EXPECT_TRUE(h->Usable(h->Find("Canvas/Over")));
    std::ostringstream out;
    const Status covered = engine::testing::ScriptRunner(*h, out).Run("wait-for Canvas/Under interactable timeout 0.2", "s.txt");
    ASSERT_FALSE(covered);
    EXPECT_NE(covered.error().find("timed out"), std::string::npos) << covered.error();
    h->Find("Canvas/Over")->SetActive(false);
    const Status uncovered = engine::testing::ScriptRunner(*h, out).Run("wait-for Canvas/Under interactable timeout 0.2", "s.txt");
    EXPECT_TRUE(uncovered) << uncovered.error();
}

TEST_F(InputTest, ANonInteractableGroupBlocksItsChildren) {
    int hits = 0;
    h->Find("Canvas/Group/Inner")->GetComponent<Button>()->onClick.AddListener([&] { ++hits; });
    auto* group = h->Find("Canvas/Group")->GetComponent<CanvasGroup>();
    ASSERT_TRUE(h->Tap("Canvas/Group/Inner"));
    EXPECT_EQ(hits, 1);

    group->SetInteractable(false);
    EXPECT_EQ(h->Interactable(h->Find("Canvas/Group/Inner")), std::optional<bool>(false));
    ASSERT_TRUE(h->Tap("Canvas/Group/Inner"));
    EXPECT_EQ(hits, 1);

    // Not blocking raycasts: the tap goes through to what lies beneath (nothing here).
    group->SetInteractable(true);
    group->SetBlocksRaycasts(false);
    EXPECT_FALSE(h->Tap("Canvas/Group/Inner"));
    EXPECT_EQ(hits, 1);
}

TEST_F(InputTest, ListenersComeAndGo) {
    auto* button = h->Find("Canvas/Group/Inner")->GetComponent<Button>();
    int code = 0;
    auto id = button->onClick.AddListener([&] { ++code; });
    button->onClick.AddListener([&] { code += 10; });
    ASSERT_TRUE(h->Tap("Canvas/Group/Inner"));
    EXPECT_EQ(code, 11);
    button->onClick.RemoveListener(id);
    ASSERT_TRUE(h->Tap("Canvas/Group/Inner"));
    EXPECT_EQ(code, 21);
    button->onClick.RemoveAllListeners();
    ASSERT_TRUE(h->Tap("Canvas/Group/Inner"));
    EXPECT_EQ(code, 21);
    // A button that is not interactable tells nobody.
    button->onClick.AddListener([&] { ++code; });
    button->SetInteractable(false);
    ASSERT_TRUE(h->Tap("Canvas/Group/Inner"));
    EXPECT_EQ(code, 21);
}

// Screens wire their controls through OnClick and OnToggle: once the owner is
// gone a tap reaches nothing of it (no dangling call into a destroyed screen).
TEST_F(InputTest, AControlWiredToAnOwnerGoesQuietWhenTheOwnerGoes) {
    GameObject* screen = GameObject::Create("Screen");
    auto* owner = screen->AddComponent<BackKeyProbe>();
    auto* toggle = h->Find("Canvas/Toggle")->GetComponent<Toggle>();
    std::vector<bool> switched;
    const auto id = engine::OnClick(over, owner, [](BackKeyProbe& p) { ++p.downs; });
    engine::OnToggle(toggle, owner, [&](BackKeyProbe&, bool on) { switched.push_back(on); });
    EXPECT_NE(id, 0u);
    EXPECT_EQ(engine::OnClick(static_cast<Button*>(nullptr), owner, [](BackKeyProbe&) {}), 0u);

    ASSERT_TRUE(h->Tap("Canvas/Over"));
    ASSERT_TRUE(h->Tap("Canvas/Toggle"));
    EXPECT_EQ(owner->downs, 1);
    EXPECT_EQ(switched, std::vector<bool>{true});

    GameObject::Destroy(screen);
    h->StepFrames(1);
    ASSERT_TRUE(h->Tap("Canvas/Over"));
    ASSERT_TRUE(h->Tap("Canvas/Toggle"));
    EXPECT_EQ(switched, std::vector<bool>{true});
    EXPECT_EQ(overClicks, 2) << "a plain listener beside them still runs";
}

TEST_F(InputTest, ADragReportsItsPressAndCurrentPositionsAndIsNoClick) {
    auto* probe = h->Find("Canvas/Over")->AddComponent<DragProbe>();
    ASSERT_TRUE(h->Drag("Canvas/Over", 250, 0));
    ASSERT_GE(probe->seen.size(), 3u);
    EXPECT_EQ(probe->seen.front().what, "begin");
    EXPECT_EQ(probe->seen.back().what, "end");
    // The press was at the centre of the button: canvas (540, 1360).
    for (const auto& s : probe->seen) {
        EXPECT_NEAR(s.press.x, 540, 0.5f);
        EXPECT_NEAR(s.press.y, 1360, 0.5f);
    }
    const auto& last = probe->seen[probe->seen.size() - 2];
    EXPECT_EQ(last.what, "drag");
    EXPECT_NEAR(last.position.x - last.press.x, 250, 0.5f);
    EXPECT_GT(last.position.x - last.press.x, 200);
    EXPECT_EQ(overClicks, 0);

    // A wobble under the threshold is still a click.
    probe->seen.clear();
    ASSERT_TRUE(h->Drag("Canvas/Over", 4, 3));
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_EQ(overClicks, 1);
}

TEST_F(InputTest, AScrollViewDragsClampsAndCoasts) {
    auto* content = h->Find("Canvas/Scroll/Content")->rectTransform();
    auto* scroll = h->Find("Canvas/Scroll")->GetComponent<ScrollRect>();
    scroll->inertia = false;
    // Dragging up shows what lies below: the content moves up by the drag.
    ASSERT_TRUE(h->Drag("Canvas/Scroll", 0, 200));
    EXPECT_NEAR(content->anchoredPosition().y, 200, 0.5f);
    // 900 of content in a 300 view moves at most 600 either way.
    ASSERT_TRUE(h->Drag("Canvas/Scroll", 0, 2000));
    EXPECT_NEAR(content->anchoredPosition().y, 600, 0.5f);
    ASSERT_TRUE(h->Drag("Canvas/Scroll", 0, -5000));
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);

    // The wheel scrolls too, and clamps the same way.
    Input::PostMouseMove(Input::CanvasToScreen({540, 460}));
    Input::PostMouseWheel({0, -2});
    h->StepFrames(1);
    EXPECT_NEAR(content->anchoredPosition().y, 2 * scroll->scrollSensitivity, 0.5f);
    Input::PostMouseWheel({0, 50});
    h->StepFrames(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);

    // With inertia a released drag keeps going, slows down and stops inside the range.
    scroll->inertia = true;
    ASSERT_TRUE(h->Drag("Canvas/Scroll", 0, 150));
    const float released = content->anchoredPosition().y;
    h->Step(0.2f);
    EXPECT_GT(content->anchoredPosition().y, released + 1);
    h->Step(6);
    const float rest = content->anchoredPosition().y;
    h->Step(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, rest);
    EXPECT_LE(rest, 600.5f);
}

TEST_F(InputTest, AnElasticScrollViewOvershootsWhileDraggedAndSpringsBack) {
    auto* content = h->Find("Canvas/Scroll/Content")->rectTransform();
    auto* scroll = h->Find("Canvas/Scroll")->GetComponent<ScrollRect>();
    scroll->movementType = ScrollRect::MovementType::Elastic;
    scroll->inertia = false;
    struct Case {
        const char* name;
        float drag, edge;  // content position at the edge the drag pulls past
    } cases[] = {{"past the top", -300, 0}, {"past the bottom", 900, 600}};  // 300 beyond either edge
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float lowest = 1e9f, highest = -1e9f;
        auto watch = scroll->onValueChanged.AddListener([&](Vec2) {
            lowest = std::min(lowest, content->anchoredPosition().y);
            highest = std::max(highest, content->anchoredPosition().y);
        });
        ASSERT_TRUE(h->Drag("Canvas/Scroll", 0, c.drag));
        scroll->onValueChanged.RemoveListener(watch);
        // Pulled past the edge, but by less than the finger moved beyond it.
        const float over = c.drag < 0 ? c.edge - lowest : highest - c.edge;
        EXPECT_GT(over, 30);
        EXPECT_LT(over, 200);
        h->Step(1);
        EXPECT_NEAR(content->anchoredPosition().y, c.edge, 0.5f);
    }
}

TEST_F(InputTest, AToggleGroupKeepsOneChoiceOn) {
    Toggle* t[3];
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        const std::string name(1, static_cast<char>('A' + i));
        t[i] = h->Find("Canvas/Choices/" + name)->GetComponent<Toggle>();
        t[i]->onValueChanged.AddListener([&changes, name](bool on) { changes.push_back(name + (on ? "+" : "-")); });
    }
    auto on = [&] { return std::vector<bool>{t[0]->isOn(), t[1]->isOn(), t[2]->isOn()}; };
    ASSERT_TRUE(h->Tap("Canvas/Choices/B"));
    EXPECT_EQ(on(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(changes, (std::vector<std::string>{"A-", "B+"}));
    // The one that is on stays on when tapped again.
    changes.clear();
    ASSERT_TRUE(h->Tap("Canvas/Choices/B"));
    EXPECT_EQ(on(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(changes.empty());
    // Code switching one on goes through the group too.
    t[2]->SetIsOn(true);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, true}));
    // A group that allows it can end with none on.
    auto* group = h->Find("Canvas/Choices")->GetComponent<ToggleGroup>();
    group->SetAllowSwitchOff(true);
    ASSERT_TRUE(h->Tap("Canvas/Choices/C"));
    EXPECT_EQ(on(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(InputTest, TogglesAndSlidersFollowTaps) {
    auto* toggle = h->Find("Canvas/Toggle")->GetComponent<Toggle>();
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    ASSERT_TRUE(h->Tap("Canvas/Toggle"));
    ASSERT_TRUE(h->Tap("Canvas/Toggle"));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.size(), 2u);

    // A press at three quarters of the slider's width; then a drag to its far end.
    auto* slider = h->Find("Canvas/Slider")->GetComponent<Slider>();
    Input::PostMouseButton(0, true, Input::CanvasToScreen({540 + 100, 160}));
    Input::PostMouseButton(0, false, Input::CanvasToScreen({540 + 100, 160}));
    h->StepFrames(1);
    EXPECT_NEAR(slider->value(), 75, 0.5f);
    ASSERT_TRUE(h->Drag("Canvas/Slider", 500, 0));
    EXPECT_FLOAT_EQ(slider->value(), 100);
}

TEST_F(InputTest, EscapeIsTheBackKeyAndGoesDownInOneFrame) {
    GameObject* o = GameObject::Create("Probe");
    auto* probe = o->AddComponent<BackKeyProbe>();
    h->StepFrames(1);
    ASSERT_TRUE(h->Key("escape"));
    h->StepFrames(3);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->held, 1);
}

TEST_F(InputTest, ColourTintFollowsPressAndInteractability) {
    auto* image = h->Find("Canvas/Over")->GetComponent<Image>();
    const Vec2 at{540, 1360};
    EventSystem::ProcessPointerDown(-1, at);
    h->StepFrames(10);
    EXPECT_NEAR(image->tint().r, over->colors().pressedColor.r, 0.01f);
    EventSystem::ProcessPointerUp(-1, at);
    over->SetInteractable(false);
    h->StepFrames(10);
    EXPECT_NEAR(image->tint().a, over->colors().disabledColor.a, 0.01f);
    over->SetTransition(Transition::None);
    h->StepFrames(1);
    EXPECT_EQ(image->tint(), Color::White());
}

}  // namespace
