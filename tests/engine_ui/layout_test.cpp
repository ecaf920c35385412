// Horizontal rows and content size fitters, checked on the rects they leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A child's place inside its group: x from the group's left edge, y down from its top.
struct Placed {
    float x, y, w, h;
};

// Goes through world corners and back into the group's own space, so the child's anchors and pivot
// don't matter. Corner 0 is the bottom left and corner 2 the top right. In a 600 × 200 group with
// a centred pivot, corners (-290, -10) and (-190, 70) give x = -290 + 300 = 10, y = 100 - 70 = 30,
// width 100 and height 80.
Placed InGroup(const GameObject* child, const GameObject* group) {
    const RectTransform* g = group->rectTransform();
    Vec3 corners[4];
    child->rectTransform()->GetWorldCorners(corners);
    const Vec2 bl = g->InverseTransformPoint(corners[0]).xy(), tr = g->InverseTransformPoint(corners[2]).xy();
    const Rect own = g->rect();
    return {bl.x - own.xMin(), own.yMax() - tr.y, tr.x - bl.x, tr.y - bl.y};
}

// Half a unit of slack absorbs wanted values rounded to two decimals, such as 183.33, and the
// float error of the trip through world space.
void ExpectPlaced(const Placed& got, const Placed& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.5f) << what << " x";
    EXPECT_NEAR(got.y, want.y, 0.5f) << what << " y";
    EXPECT_NEAR(got.w, want.w, 0.5f) << what << " width";
    EXPECT_NEAR(got.h, want.h, 0.5f) << what << " height";
}

class LayoutTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it is checked here
        // before anything is built on top of it.
        if (HasFatalFailure()) return;
        canvas = GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
    }

    static GameObject* Box(const char* name, GameObject* parent, Vec2 size) {
        GameObject* o = GameObject::Create(name, parent, true);
        o->rectTransform()->SetSizeDelta(size);
        return o;
    }
    // Sets the preferred size and leaves minimum and flexible sizes alone. A width of -1 means no
    // preference, which the list rows use to be stretched to the list's width.
    static LayoutElement* Wants(GameObject* o, float width, float height) {
        auto* le = o->AddComponent<LayoutElement>();
        le->SetPreferredWidth(width);
        le->SetPreferredHeight(height);
        return le;
    }

    GameObject* canvas = nullptr;
};

TEST_F(LayoutTest, HorizontalGroupPlacesItsRow) {
    struct Case {
        const char* name;
        bool controlWidth, controlHeight, expandWidth, reverse;
        TextAnchor alignment;
        float middleFlex;  // flexibleWidth of the middle child, -1 for none
        // In the expanded case the inner width is 600 - 10 - 20 = 570 and the row asks for 300
        // plus 20 of gaps. The 250 left over is split in three, so 100 becomes 183.33 and the next
        // child starts at 10 + 183.33 + 10 = 203.33. In the reversed case child 0 is the
        // rightmost: 480 + 100 = 580, the right edge less its padding of 20.
        Placed want[3];    // children in their sibling order
    };
    // A 600 × 200 row, padding left 10, right 20, top 30, bottom 40, 10 apart. The
    // children are 60 × 60 and ask for widths 100, 150 and 50 at height 80.
    const Case cases[] = {
        {"sized by the group", true, true, false, false, TextAnchor::UpperLeft, -1,
         {{10, 30, 100, 80}, {120, 30, 150, 80}, {280, 30, 50, 80}}},
        {"expanded to fill the row", true, true, true, false, TextAnchor::UpperLeft, -1,
         {{10, 30, 183.33f, 80}, {203.33f, 30, 233.33f, 80}, {446.67f, 30, 133.33f, 80}}},
        {"own sizes, centred", false, false, false, false, TextAnchor::MiddleCenter, -1,
         {{195, 65, 60, 60}, {265, 65, 60, 60}, {335, 65, 60, 60}}},
        {"own sizes in expanded slots", false, false, true, false, TextAnchor::MiddleCenter, -1,
         {{71.67f, 65, 60, 60}, {265, 65, 60, 60}, {458.33f, 65, 60, 60}}},
        {"reversed to the lower right", true, true, false, true, TextAnchor::LowerRight, -1,
         {{480, 80, 100, 80}, {320, 80, 150, 80}, {260, 80, 50, 80}}},
        {"only the flexible child grows", true, true, false, false, TextAnchor::UpperLeft, 1,
         {{10, 30, 100, 80}, {120, 30, 400, 80}, {530, 30, 50, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* row = Box("Row", canvas, {600, 200});
        auto* g = row->AddComponent<HorizontalLayoutGroup>();
        // The order is left, right, top, bottom. Four different values make a mix-up between two
        // sides show in the wanted places.
        g->SetPadding({10, 20, 30, 40});
        g->SetSpacing(10);
        // Without control a child keeps its own 60 and its preferred width is ignored. Expansion
        // then widens the slot, not the child: each slot is 60 + 370 / 3 = 183.33 wide, and
        // centring puts the first child at 10 + 61.67 = 71.67.
        g->SetChildControlWidth(c.controlWidth);
        g->SetChildControlHeight(c.controlHeight);
        g->SetChildForceExpandWidth(c.expandWidth);
        // Off in each case, so a controlled child stays at its preferred 80 and doesn't fill the
        // inner height of 200 - 30 - 40 = 130.
        g->SetChildForceExpandHeight(false);
        g->SetReverseArrangement(c.reverse);
        g->SetChildAlignment(c.alignment);
        const float widths[] = {100, 150, 50};
        std::vector<GameObject*> kids;
        for (float w : widths) {
            kids.push_back(Box("Cell", row, {60, 60}));
            Wants(kids.back(), w, 80);
        }
        if (c.middleFlex >= 0) kids[1]->GetComponent<LayoutElement>()->SetFlexibleWidth(c.middleFlex);
        // Neither an inactive child nor one that ignores layout takes a place in the row.
        Box("Hidden", row, {500, 500})->SetActive(false);
        GameObject* loose = Box("Loose", row, {70, 70});
        loose->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
        // A recognisable place and size, compared exactly after the rebuild: the group must not
        // write to this child at all.
        loose->rectTransform()->SetAnchoredPosition({5, 5});

        LayoutRebuilder::ForceRebuildLayoutImmediate(row->rectTransform());
        for (int i = 0; i < 3; ++i) ExpectPlaced(InGroup(kids[i], row), c.want[i], "child " + std::to_string(i));
        EXPECT_EQ(loose->rectTransform()->anchoredPosition(), (Vec2{5, 5}));
        EXPECT_EQ(loose->rectTransform()->sizeDelta(), (Vec2{70, 70}));
        // The canvas is shared by all cases of the test, so each row is removed before the next
        // one is built.
        GameObject::DestroyImmediate(row);
    }
}

// A list that grows with its rows, the way a scroll view's content does.
TEST_F(LayoutTest, FittedListFollowsItsRows) {
    GameObject* list = Box("List", canvas, {500, 10});
    // With the pivot on the top edge a change of height moves the bottom edge alone, which the
    // check against the remembered top relies on.
    list->rectTransform()->SetPivot({0.5f, 1});
    auto* g = list->AddComponent<VerticalLayoutGroup>();
    g->SetPadding({0, 0, 20, 20});
    g->SetSpacing(10);
    g->SetChildControlWidth(true);
    g->SetChildControlHeight(true);
    g->SetChildForceExpandHeight(false);
    auto* fit = list->AddComponent<ContentSizeFitter>();
    fit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<GameObject*> rows;
    for (int i = 0; i < 3; ++i) Wants(rows.emplace_back(Box("Row", list, {10, 10})), -1, 100);
    h->StepFrames(1);
    EXPECT_NEAR(list->rectTransform()->size().y, 20 + 3 * 100 + 2 * 10 + 20, 0.5f);
    EXPECT_NEAR(list->rectTransform()->size().x, 500, 0.5f) << "the unfitted axis keeps its size";
    const float top = list->rectTransform()->AnchoredLocalPosition().y;

    // Rows added from code are placed and counted at once by an immediate rebuild.
    for (int i = 0; i < 2; ++i) Wants(rows.emplace_back(Box("Row", list, {10, 10})), -1, 100);
    LayoutRebuilder::ForceRebuildLayoutImmediate(list->rectTransform());
    EXPECT_NEAR(list->rectTransform()->size().y, 20 + 5 * 100 + 4 * 10 + 20, 0.5f);
    // Four rows with their gaps, 4 × 110, lie above the last one, so it starts at 460. Its 100 and
    // the bottom padding of 20 then end at 580, the height just checked.
    ExpectPlaced(InGroup(rows[4], list), {0, 20 + 4 * 110, 500, 100}, "last row");
    EXPECT_NEAR(list->rectTransform()->AnchoredLocalPosition().y, top, 0.5f) << "a top pivot grows downwards";

    // A hidden row gives its room back on the next frame.
    rows[0]->SetActive(false);
    h->StepFrames(1);
    EXPECT_NEAR(list->rectTransform()->size().y, 20 + 4 * 100 + 3 * 10 + 20, 0.5f);
    // Row 1 moves up from 130 to 20: the hidden row gives back its gap as well as its height.
    ExpectPlaced(InGroup(rows[1], list), {0, 20, 500, 100}, "new first row");

    // The minimum size fit reads the minimum, not the preference.
    auto* le = list->AddComponent<LayoutElement>();
    // The minimum sits on the list itself, beside its group. 320 differs from the current width of
    // 500, so a fit that did nothing would fail.
    le->SetMinWidth(320);
    fit->SetHorizontalFit(ContentSizeFitter::FitMode::MinSize);
    h->StepFrames(1);
    EXPECT_NEAR(list->rectTransform()->size().x, 320, 0.5f);
}

// Labels that size themselves, inside a list that sizes itself: one frame settles both.
TEST_F(LayoutTest, FittedLabelsInAFittedListSettleInOneFrame) {
    GameObject* list = Box("List", canvas, {500, 10});
    auto* g = list->AddComponent<VerticalLayoutGroup>();
    // The group leaves the sizes to the labels' own fitters and only stacks the results, so the
    // labels have to be sized before the list adds them up.
    g->SetChildControlWidth(false);
    g->SetChildControlHeight(false);
    g->SetChildForceExpandHeight(false);
    g->SetSpacing(10);
    list->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<Text*> labels;
    const char* lines[] = {"One", "Two\nlines", "Three\nlines\nhere"};
    for (const char* line : lines) {
        GameObject* o = Box("Label", list, {400, 10});
        auto* t = o->AddComponent<Text>();
        t->SetFontSize(40);
        t->SetText(line);
        auto* f = o->AddComponent<ContentSizeFitter>();
        f->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        labels.push_back(t);
    }
    h->StepFrames(1);
    float sum = 20;  // the two gaps
    for (Text* t : labels) {
        // The wanted height is asked from the text itself, which keeps the test free of numbers
        // tied to one font.
        const float want = t->preferredSize().y;
        EXPECT_NEAR(t->gameObject()->rectTransform()->size().y, want, 0.5f) << t->text();
        sum += want;
    }
    // Guards the comparisons above: if line breaks were ignored, each label would be one line high
    // and those sums would still agree.
    EXPECT_GT(labels[2]->preferredSize().y, labels[0]->preferredSize().y * 2.5f);
    EXPECT_NEAR(list->rectTransform()->size().y, sum, 0.5f);
    // The third label starts below two labels and two gaps of 10. Its width is its own 400, not
    // the list's 500, as the group doesn't control widths.
    ExpectPlaced(InGroup(labels[2]->gameObject(), list),
                 {0, labels[0]->preferredSize().y + labels[1]->preferredSize().y + 20, 400, labels[2]->preferredSize().y},
                 "third label");

    // A label whose text changes grows the list in the same frame.
    labels[0]->SetText("One\nmore");
    // A single frame again: the label's new height and the list's new sum both have to arrive in
    // it.
    h->StepFrames(1);
    EXPECT_NEAR(labels[0]->gameObject()->rectTransform()->size().y, labels[0]->preferredSize().y, 0.5f);
    EXPECT_NEAR(list->rectTransform()->size().y,
                20 + labels[0]->preferredSize().y + labels[1]->preferredSize().y + labels[2]->preferredSize().y, 0.5f);
}

}  // namespace
