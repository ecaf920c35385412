// The layout pass only lays out trees that changed. Each change the layout reads
// must mark its tree, or the screen keeps a stale layout: checked against the
// same change laid out in a fresh tree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A list that fits its rows (a label, a picture, a spacer), a grid of four cells
// and a loose badge outside any group.
struct Screen {
    // Root of the tree: the other pointers refer to objects or components created below it. They
    // are plain pointers that own nothing, and the tests that clean up destroy just this object.
    GameObject* canvas = nullptr;
    GameObject* list = nullptr;
    VerticalLayoutGroup* listGroup = nullptr;
    ContentSizeFitter* listFit = nullptr;
    Text* label = nullptr;
    Image* picture = nullptr;
    LayoutElement* spacer = nullptr;
    GameObject* grid = nullptr;
    GridLayoutGroup* gridGroup = nullptr;
    GameObject* badge = nullptr;
};

// The sprite spans the whole texture, whose pixels are left unset because the tests compare
// placement, not colour. Each call makes a new texture and sprite, so two calls with 200 × 80 give
// different objects of equal size, which the "sprite of the same size" case needs.
std::shared_ptr<Sprite> SpriteOf(int w, int h) {
    return Sprite::Create(std::make_shared<Texture>(w, h), Rect{0, 0, static_cast<float>(w), static_cast<float>(h)});
}

GameObject* Box(const char* name, GameObject* parent, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent, true);
    o->rectTransform()->SetSizeDelta(size);
    return o;
}

// Gives the same tree on each call, so two screens can be compared number by number. Several cases
// depend on values set here: spacing 10, the label's text, the 200 × 80 picture and the spacer
// being the last row. Change one of them and the matching "same ..." case stops being a no-op.
Screen Build() {
    Screen s;
    s.canvas = GameObject::Create("Canvas", nullptr, true);
    s.canvas->AddComponent<Canvas>();
    s.list = Box("List", s.canvas, {500, 10});
    s.listGroup = s.list->AddComponent<VerticalLayoutGroup>();
    s.listGroup->SetSpacing(10);
    s.listGroup->SetChildControlWidth(true);
    // With width and height controlled by the group, the 10 × 10 given to the rows below is a
    // placeholder that the first pass overwrites.
    s.listGroup->SetChildControlHeight(true);
    s.listGroup->SetChildForceExpandHeight(false);
    s.listFit = s.list->AddComponent<ContentSizeFitter>();
    s.listFit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    s.label = Box("Label", s.list, {10, 10})->AddComponent<Text>();
    // Two lines, so that the line spacing case has a gap between lines to change.
    s.label->SetText("A label\nin two lines");
    s.picture = Box("Picture", s.list, {10, 10})->AddComponent<Image>();
    s.picture->SetSprite(SpriteOf(200, 80));
    s.spacer = Box("Spacer", s.list, {10, 10})->AddComponent<LayoutElement>();
    s.spacer->SetPreferredHeight(40);
    s.grid = Box("Grid", s.canvas, {400, 400});
    s.gridGroup = s.grid->AddComponent<GridLayoutGroup>();
    s.gridGroup->SetCellSize({100, 100});
    for (int i = 0; i < 4; ++i) Box("Cell", s.grid, {10, 10});
    s.badge = Box("Badge", s.canvas, {50, 50});
    Box("Dot", s.badge, {10, 10});
    return s;
}

// The rect and scale of an object, and of all below it in tree order.
void Collect(const GameObject* o, std::vector<float>& out, bool below = true) {
    // Each object adds twelve floats, six pairs of x and y, and the tests compare the lists by
    // position. Rotation is not among them.
    const RectTransform* rt = o->rectTransform();
    for (Vec2 v : {rt->anchorMin(), rt->anchorMax(), rt->pivot(), rt->anchoredPosition(), rt->sizeDelta(),
                   rt->localScale().xy()}) {
        out.push_back(v.x);
        out.push_back(v.y);
    }
    // Stopping here for the canvas keeps its loose children out of the list: the badge, and the
    // picture once "row taken out" has moved it there.
    if (!below) return;
    // Hidden and ignored objects keep whatever place they had: history, not layout.
    for (const GameObject* c : o->children()) {
        // An ignore flag counts only while its LayoutElement is enabled. A child that is skipped
        // takes its whole subtree with it, so the list gets shorter, and equally so in both
        // screens being compared.
        const auto* le = c->GetComponent<LayoutElement>();
        if (c->IsAlive() && c->activeSelf() && !(le && le->enabled() && le->ignoreLayout())) Collect(c, out);
    }
}
// What the layout decides: the canvas's own placement, the list and the grid.
std::vector<float> Rects(const Screen& s) {
    std::vector<float> out;
    Collect(s.canvas, out, false);
    Collect(s.list, out);
    Collect(s.grid, out);
    return out;
}

class LayoutMarksTest : public uitest::UiTest {
protected:
    // Frames until the layout finds nothing more to move.
    void Settle(const Screen& s) {
        // The mark is read before each step, so a clean tree runs no frame at all and a tree that
        // keeps marking itself stops after five.
        for (int i = 0; i < 5 && s.canvas->layoutDirty(); ++i) h->StepFrames(1);
        ASSERT_FALSE(s.canvas->layoutDirty()) << "the layout does not settle";
    }
    void TearDown() override {
        // The check mode is a static setting that would outlive the test. Resetting it here also
        // covers a test body that an ASSERT left early.
        LayoutRebuilder::SetVerify(false);
        UiTest::TearDown();
    }
};

struct Change {
    const char* name;
    // Must reach objects through its argument alone: the first test runs the same function on two
    // separately built screens.
    std::function<void(Screen&)> apply;
};

// Each change is laid out in two ways. One screen is changed before its first layout and gives the
// wanted rects; the other is settled first and changed afterwards, so that it can only catch up if
// the change itself marked the tree.
TEST_F(LayoutMarksTest, EveryChangeTheLayoutReadsIsLaidOutNextFrame) {
    // A case belongs here only if a layout pass alters the result, so its value has to differ from
    // the one in Build, such as 90 against the spacer's 40. The cases that move a row or the
    // canvas by code expect the pass to overwrite that write.
    const Change changes[] = {
        {"text", [](Screen& s) { s.label->SetText("One line"); }},
        {"font size", [](Screen& s) { s.label->SetFontSize(80); }},
        {"line spacing", [](Screen& s) { s.label->SetLineSpacing(2); }},
        {"sprite of another size", [](Screen& s) { s.picture->SetSprite(SpriteOf(200, 150)); }},
        {"sprite removed", [](Screen& s) { s.picture->SetSprite(nullptr); }},
        {"row hidden", [](Screen& s) { s.picture->gameObject()->SetActive(false); }},
        {"row destroyed", [](Screen& s) { GameObject::Destroy(s.spacer->gameObject()); }},
        {"row added", [](Screen& s) { Box("New", s.list, {10, 10})->AddComponent<LayoutElement>()->SetPreferredHeight(70); }},
        {"row moved to the top", [](Screen& s) { s.spacer->gameObject()->SetAsFirstSibling(); }},
        {"row taken out", [](Screen& s) { s.picture->gameObject()->SetParent(s.canvas); }},
        {"row moved by code", [](Screen& s) { s.picture->gameObject()->rectTransform()->SetAnchoredPosition({300, 300}); }},
        {"row resized by code", [](Screen& s) { s.spacer->gameObject()->rectTransform()->SetSizeDelta({20, 20}); }},
        {"row pivot", [](Screen& s) { s.spacer->gameObject()->rectTransform()->SetPivot({0, 0}); }},
        {"preferred height", [](Screen& s) { s.spacer->SetPreferredHeight(90); }},
        {"ignored by the layout", [](Screen& s) { s.spacer->SetIgnoreLayout(true); }},
        {"element added", [](Screen& s) { s.picture->AddComponent<LayoutElement>()->SetPreferredHeight(10); }},
        {"element disabled", [](Screen& s) { s.spacer->SetEnabled(false); }},
        {"element destroyed", [](Screen& s) { GameObject::Destroy(s.spacer); }},
        {"spacing", [](Screen& s) { s.listGroup->SetSpacing(30); }},
        {"padding", [](Screen& s) { s.listGroup->SetPadding({5, 5, 20, 20}); }},
        {"alignment", [](Screen& s) { s.gridGroup->SetChildAlignment(TextAnchor::LowerCenter); }},
        {"width not expanded", [](Screen& s) { s.listGroup->SetChildForceExpandWidth(false); }},
        {"reversed", [](Screen& s) { s.listGroup->SetReverseArrangement(true); }},
        {"fit mode", [](Screen& s) { s.listFit->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize); }},
        {"list narrowed", [](Screen& s) { s.list->rectTransform()->SetSizeDelta({120, 10}); }},
        {"cell size", [](Screen& s) { s.gridGroup->SetCellSize({150, 50}); }},
        {"grid spacing", [](Screen& s) { s.gridGroup->SetSpacing({10, 10}); }},
        {"grid columns", [](Screen& s) {
             // Both setters belong to one case: the column count has a meaning only under the
             // fixed column constraint.
             s.gridGroup->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
             s.gridGroup->SetConstraintCount(1);
         }},
        {"grid corner", [](Screen& s) { s.gridGroup->SetStartCorner(GridLayoutGroup::Corner::LowerRight); }},
        {"grid axis", [](Screen& s) { s.gridGroup->SetStartAxis(GridLayoutGroup::Axis::Vertical); }},
        {"canvas scaled", [](Screen& s) { s.canvas->transform().SetLocalScale({1, 1, 1}); }},
        {"canvas moved", [](Screen& s) { s.canvas->rectTransform()->SetAnchoredPosition({40, 0}); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // What an engine that lays out every frame shows after the change.
        Screen fresh = Build();
        // Applied before any frame has run, while the new tree still waits for its first layout,
        // so the wanted rects don't depend on the mark under test.
        c.apply(fresh);
        Settle(fresh);
        const std::vector<float> want = Rects(fresh);
        // The wanted rects are copied floats and outlive the tree. Destroying it now leaves the
        // frames below with one screen to lay out.
        GameObject::DestroyImmediate(fresh.canvas);

        Screen s = Build();
        // Uses up the marks left by building, so a dirty tree after the change can only come from
        // the change.
        Settle(s);
        c.apply(s);
        // Shows that the case can fail: with preferred height 90, for instance, the spacer still
        // has its old 40-high rect at this point, and only a pass can bring the two lists
        // together.
        EXPECT_NE(Rects(s), want) << "right without a layout pass: the case shows no fault";
        EXPECT_TRUE(s.canvas->layoutDirty());
        // A fixed number of frames, not a loop on the dirty mark as in Settle, so a change that
        // marked nothing still gets its frames and then fails on the rects.
        h->StepFrames(2);
        EXPECT_EQ(Rects(s), want);
        GameObject::DestroyImmediate(s.canvas);
    }
}

TEST_F(LayoutMarksTest, ChangesTheLayoutDoesNotReadLeaveTheTreeAlone) {
    // Two kinds of change: properties the layout has no use for, such as colour, rotation or the
    // badge's place, and setters handed what is already there. The new sprite is another object,
    // but its size is the same 200 × 80.
    const Change changes[] = {
        {"badge moved", [](Screen& s) { s.badge->rectTransform()->SetAnchoredPosition({200, 10}); }},
        {"badge moved in world space", [](Screen& s) { s.badge->transform().SetPosition({1, 1, 0}); }},
        {"row scaled", [](Screen& s) { s.spacer->transform().SetLocalScale({1.2f, 1.2f, 1}); }},
        {"row turned", [](Screen& s) { s.spacer->transform().SetLocalRotation(15); }},
        {"colour", [](Screen& s) { s.label->SetColor(Color{1, 0, 0, 1}); }},
        {"same text", [](Screen& s) { s.label->SetText("A label\nin two lines"); }},
        {"same spacing", [](Screen& s) { s.listGroup->SetSpacing(10); }},
        {"same rect", [](Screen& s) { s.list->rectTransform()->SetSizeDelta(s.list->rectTransform()->sizeDelta()); }},
        {"last row made last", [](Screen& s) { s.spacer->gameObject()->SetAsLastSibling(); }},
        {"sprite of the same size", [](Screen& s) { s.picture->SetSprite(SpriteOf(200, 80)); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Screen s = Build();
        Settle(s);
        // The counter is static and keeps running across cases, so it is read after settling and
        // compared as a difference.
        const std::uint64_t passes = LayoutRebuilder::PassCount();
        c.apply(s);
        EXPECT_FALSE(s.canvas->layoutDirty());
        h->StepFrames(1);
        // Complements the mark: the frame itself must not start a pass for a tree that stayed
        // clean.
        EXPECT_EQ(LayoutRebuilder::PassCount(), passes);
        GameObject::DestroyImmediate(s.canvas);
    }
}

// A panel laid out from code while it is still hidden (a popup before it opens):
// the frame's pass never reached it, so the immediate rebuild must not be skipped.
TEST_F(LayoutMarksTest, AnImmediateRebuildReachesWhatThePassSkipped) {
    Screen s = Build();
    GameObject* panel = Box("Panel", s.canvas, {600, 600});
    // The list moves under the panel, and the panel is hidden, before the first frame, so no pass
    // has sized the list yet.
    s.list->SetParent(panel);
    panel->SetActive(false);
    Settle(s);
    Box("New", s.list, {10, 10})->AddComponent<LayoutElement>()->SetPreferredHeight(70);
    // Clears the tree's mark while the list is still hidden. The rebuild below therefore meets a
    // tree that looks clean but holds a list with old rects.
    Settle(s);
    const float before = s.list->rectTransform()->size().y;
    LayoutRebuilder::ForceRebuildLayoutImmediate(s.list->rectTransform());
    // The new row alone is worth 80, its height of 70 plus a gap of 10, so a growth above 60 can't
    // be missed by rounding.
    EXPECT_GT(s.list->rectTransform()->size().y, before + 60);

    // A settled, visible tree: nothing to do, and nothing moves.
    panel->SetActive(true);
    Settle(s);
    const std::vector<float> settled = Rects(s);
    LayoutRebuilder::ForceRebuildLayoutImmediate(s.list->rectTransform());
    EXPECT_EQ(Rects(s), settled);
}

// The check mode lays out clean trees too and names what changed without a mark
// (here a field written straight into a live group, as a prefab loader does).
TEST_F(LayoutMarksTest, TheCheckNamesAChangeNothingMarked) {
    LayoutRebuilder::SetVerify(true);
    Screen s = Build();
    Settle(s);
    // Frames on an unchanged tree come first: a check that reported something here would make the
    // single entry expected at the end worthless.
    h->StepFrames(3);
    EXPECT_TRUE(LayoutRebuilder::TakeMissedChanges().empty());

    // A donor for the field copy below, with no children of its own. Its setters mark the tree in
    // the usual way, so Settle has to clear that before the unmarked write.
    GameObject* other = Box("Other", s.canvas, {10, 10});
    auto* wide = other->AddComponent<GridLayoutGroup>();
    wide->SetCellSize({300, 30});
    Settle(s);
    // The field copier wants a map for object references. This one returns each pointer unchanged,
    // as nothing is being cloned.
    struct Same : CloneMap {
        GameObject* Map(GameObject* o) const override { return o; }
        Component* Map(Component* c) const override { return c; }
    };
    const ComponentType* type = ComponentRegistry::Find(std::type_index(typeid(GridLayoutGroup)));
    ASSERT_TRUE(type);
    const FieldInfo* cellSize = type->FindField("cellSize");
    ASSERT_TRUE(cellSize);
    // Copies 300 × 30 from the donor into the live grid without going through SetCellSize, the
    // setter that would mark the tree. The next line confirms that no mark was made.
    cellSize->copy(*wide, *s.gridGroup, Same{});
    EXPECT_FALSE(s.canvas->layoutDirty());
    h->StepFrames(1);
    const auto missed = LayoutRebuilder::TakeMissedChanges();
    // One entry is expected although the new cell size resizes all four cells.
    ASSERT_EQ(missed.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the entry may say more after the path.
    EXPECT_EQ(missed[0].rfind("Canvas/Grid/Cell", 0), 0u) << missed[0];
}

}  // namespace
