/*
 * Measures and places UI rects: rows, columns and grids of children, plus fitters that size a rect
 * from its own content. ElementSizes measures an object and recurses through nested groups by way
 * of CalculateSizes; SetLayout then writes the children's anchors, sizes and positions through
 * SetChildAlongAxis. For each root canvas, one walk fits from the deepest objects up and a second
 * places from the top down. RebuildAll drives this over the scene roots that are marked dirty, and
 * the state in RS() carries the last viewport, the pass counter and the check mode from call to
 * call. A tree that a pass leaves unmarked becomes settled, which lets a forced rebuild return
 * early.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/engine_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_system.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace engine {

// Lets a padding field be read from either an array or an object. It stands ahead of the Describe
// functions because a template has to be specialised before its first use.
template <>
struct FieldType<RectOffset> {
    // [left, right, top, bottom] or {"left": .., "right": .., "top": .., "bottom": ..}
    static void Read(const FieldValue& v, RectOffset& out, FieldReader& r) {
        // The order is left, right, top, bottom, not clockwise: [10, 20, 5, 15] gives left 10,
        // right 20, top 5 and bottom 15.
        if (v.IsArray() && v.Size() == 4) {
            int* dst[4] = {&out.left, &out.right, &out.top, &out.bottom};
            for (std::size_t i = 0; i < 4; ++i) FieldType<int>::Read(v.At(i), *dst[i], r);
            return;
        }
        if (v.IsObject()) {
            const auto& j = v.raw();
            // A key that is absent leaves its side at the value it already had, so {"left": 8}
            // changes the left padding alone.
            auto get = [&](const char* k, int& x) {
                if (auto it = j.find(k); it != j.end()) FieldType<int>::Read(FieldValue(*it), x, r);
            };
            get("left", out.left);
            get("right", out.right);
            get("top", out.top);
            get("bottom", out.bottom);
            return;
        }
        // An array of any length other than four ends up here too, since it is not an object
        // either.
        r.Fail("expected padding [left, right, top, bottom], found " + v.Dump());
    }
};

ENGINE_ENUM(GridLayoutGroup::Corner, {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                                      {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                                      {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                                      {"LowerRight", GridLayoutGroup::Corner::LowerRight}});
ENGINE_ENUM(GridLayoutGroup::Axis, {{"Horizontal", GridLayoutGroup::Axis::Horizontal},
                                    {"Vertical", GridLayoutGroup::Axis::Vertical}});
ENGINE_ENUM(GridLayoutGroup::Constraint, {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                                          {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                                          {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});
ENGINE_ENUM(ContentSizeFitter::FitMode, {{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                                         {"MinSize", ContentSizeFitter::FitMode::MinSize},
                                         {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}});

void LayoutElement::Describe(Fields& f) {
    f.Field("ignoreLayout", &LayoutElement::ignoreLayout_);
    f.Field("minWidth", &LayoutElement::minWidth_);
    f.Field("minHeight", &LayoutElement::minHeight_);
    f.Field("preferredWidth", &LayoutElement::preferredWidth_);
    f.Field("preferredHeight", &LayoutElement::preferredHeight_);
    f.Field("flexibleWidth", &LayoutElement::flexibleWidth_);
    f.Field("flexibleHeight", &LayoutElement::flexibleHeight_);
}
ENGINE_COMPONENT(LayoutElement);

void LayoutGroup::DescribeLayoutGroup(Fields& f) {
    f.Field("padding", &LayoutGroup::padding_);
    f.Field("childAlignment", &LayoutGroup::childAlignment_);
}

// The shared group fields are described first, then the ones rows and columns have in common.
void HorizontalOrVerticalLayoutGroup::DescribeHV(Fields& f) {
    DescribeLayoutGroup(f);
    f.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_);
    f.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth_);
    f.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight_);
    f.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth_);
    f.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight_);
    f.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement_);
}
ENGINE_COMPONENT(VerticalLayoutGroup);
ENGINE_COMPONENT(HorizontalLayoutGroup);

void GridLayoutGroup::Describe(Fields& f) {
    DescribeLayoutGroup(f);
    f.Field("cellSize", &GridLayoutGroup::cellSize_);
    f.Field("spacing", &GridLayoutGroup::spacing_);
    f.Field("startCorner", &GridLayoutGroup::startCorner_);
    f.Field("startAxis", &GridLayoutGroup::startAxis_);
    f.Field("constraint", &GridLayoutGroup::constraint_);
    f.Field("constraintCount", &GridLayoutGroup::constraintCount_);
}
ENGINE_COMPONENT(GridLayoutGroup);

void ContentSizeFitter::Describe(Fields& f) {
    f.Field("horizontalFit", &ContentSizeFitter::horizontalFit_);
    f.Field("verticalFit", &ContentSizeFitter::verticalFit_);
}
ENGINE_COMPONENT(ContentSizeFitter);

namespace {
// Accepts null, so the result of GetComponent can go straight in. A disabled component counts as
// absent throughout the layout.
bool On(const Component* c) { return c && c->IsAlive() && c->enabled(); }
// Axis 0 is x and any other value is y. Get and Put let one piece of code serve both directions,
// with 1 - axis as the other one.
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vec2& v, int axis, float x) { (axis == 0 ? v.x : v.y) = x; }
}  // namespace

// Collects the rects a group arranges, in child order. Inactive children, those without a rect and
// those whose enabled LayoutElement ignores the layout take no slot and no spacing. Measuring and
// placing both use this list, so they agree on the count.
std::vector<RectTransform*> LayoutGroup::LayoutChildren(const GameObject* object) {
    std::vector<RectTransform*> out;
    for (GameObject* c : object->children()) {
        if (!c->IsAlive() || !c->activeSelf()) continue;
        RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        // A disabled LayoutElement cannot take its object out of the layout.
        if (auto* le = c->GetComponent<LayoutElement>(); On(le) && le->ignoreLayout()) continue;
        out.push_back(rt);
    }
    return out;
}

// Measures one object from the first enabled source found: a layout group, then a text, then an
// image. A LayoutElement then overrides single values. With none of these the defaults of
// LayoutSizes stand. A group measures its own children through here, so nested groups are measured
// recursively.
LayoutSizes LayoutGroup::ElementSizes(GameObject* child) {
    LayoutSizes s;
    if (auto* g = child->GetComponent<LayoutGroup>(); On(g)) {
        s = g->CalculateSizes();
    } else if (auto* t = child->GetComponent<Text>(); On(t)) {
        const Vec2 p = t->preferredSize();
        s.preferredWidth = p.x;
        s.preferredHeight = p.y;
    } else if (auto* im = child->GetComponent<Image>(); On(im)) {
        const Vec2 n = im->NativeSize();
        s.preferredWidth = n.x;
        s.preferredHeight = n.y;
    }
    if (auto* le = child->GetComponent<LayoutElement>(); On(le)) {
        // A negative value means not set and keeps the measured one; 0 is a real override, so a
        // preferred width of 0 discards the image's own width.
        if (le->minWidth() >= 0) s.minWidth = le->minWidth();
        if (le->minHeight() >= 0) s.minHeight = le->minHeight();
        if (le->preferredWidth() >= 0) s.preferredWidth = le->preferredWidth();
        if (le->preferredHeight() >= 0) s.preferredHeight = le->preferredHeight();
        if (le->flexibleWidth() >= 0) s.flexibleWidth = le->flexibleWidth();
        if (le->flexibleHeight() >= 0) s.flexibleHeight = le->flexibleHeight();
    }
    // Runs after the overrides so that preferred is at least min whichever source set them: min
    // 200 with preferred 120 comes out as 200.
    s.preferredWidth = std::max(s.preferredWidth, s.minWidth);
    s.preferredHeight = std::max(s.preferredHeight, s.minHeight);
    return s;
}

// Places a child along one axis, leaving the other axis of each vector as it was, so two calls
// place it fully. With size 100, pivot 0.5 and pos 20, the anchored position becomes 20 + 50 = 70
// on x, and -20 - 50 = -70 on y, where up is positive.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    Vec2 mn = child->anchorMin(), mx = child->anchorMax(), sd = child->sizeDelta(), ap = child->anchoredPosition();
    // Anchored to the top-left corner so that pos counts from the left (x) or down from the top (y).
    Put(mn, axis, axis == 0 ? 0.f : 1.f);
    Put(mx, axis, axis == 0 ? 0.f : 1.f);
    // Both anchors now coincide on this axis, so the size delta is the size itself.
    Put(sd, axis, size);
    const float pivot = Get(child->pivot(), axis);
    Put(ap, axis, axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot));
    child->SetAnchors(mn, mx);
    child->SetSizeDelta(sd);
    child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxisKeepSize(RectTransform* child, int axis, float pos) {
    // The size is read from the rect before the anchors collapse, so a child stretched between its
    // anchors keeps the extent it had.
    SetChildAlongAxis(child, axis, pos, Get(child->rect().size(), axis));
}

// Turns the alignment into a share of the free space: 0 for left or top, 0.5 for the middle, 1 for
// right or bottom. This relies on the enumerators running row by row, three to a row: index 5
// gives 5 % 3 = 2, so 1 across, and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int i = static_cast<int>(childAlignment_);
    return axis == 0 ? (i % 3) * 0.5f : (i / 3) * 0.5f;
}

// Adds the children up along the main axis and takes the largest across it. Three children 100
// wide with spacing 10 and 20 of horizontal padding need 300 + 20 + 20 = 340. The flexible sizes
// are reported as 0, so a nested group takes spare space only when a LayoutElement or its parent's
// forced expansion asks for it.
LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes() {
    LayoutSizes out;
    const int main = vertical_ ? 1 : 0;
    const auto children = LayoutChildren(gameObject());
    float mainMin = 0, mainPref = 0, crossMin = 0, crossPref = 0;
    const bool controlMain = main == 0 ? childControlWidth_ : childControlHeight_;
    const bool controlCross = main == 0 ? childControlHeight_ : childControlWidth_;
    for (RectTransform* c : children) {
        const LayoutSizes s = ElementSizes(c->gameObject());
        const Vec2 actual = c->rect().size();
        // A size the group does not control is taken from the child's current rect and counts as
        // both minimum and preferred.
        const float mMin = controlMain ? (main == 0 ? s.minWidth : s.minHeight) : Get(actual, main);
        const float mPref = controlMain ? (main == 0 ? s.preferredWidth : s.preferredHeight) : Get(actual, main);
        const float cMin = controlCross ? (main == 0 ? s.minHeight : s.minWidth) : Get(actual, 1 - main);
        const float cPref = controlCross ? (main == 0 ? s.preferredHeight : s.preferredWidth) : Get(actual, 1 - main);
        mainMin += mMin;
        mainPref += mPref;
        crossMin = std::max(crossMin, cMin);
        crossPref = std::max(crossPref, cPref);
    }
    // The empty case is split off because size() is unsigned and size() - 1 would wrap to a huge
    // number.
    const float gaps = children.empty() ? 0 : spacing_ * (children.size() - 1);
    const float padMain = main == 0 ? padding_.horizontal() : padding_.vertical();
    const float padCross = main == 0 ? padding_.vertical() : padding_.horizontal();
    const float m0 = mainMin + gaps + padMain, m1 = mainPref + gaps + padMain;
    const float c0 = crossMin + padCross, c1 = crossPref + padCross;
    if (main == 0) {
        // The order is min width, min height, preferred width, preferred height, then the two
        // flexible sizes, so main and cross swap places for a column.
        out = {m0, c0, m1, c1, 0, 0};
    } else {
        out = {c0, m0, c1, m1, 0, 0};
    }
    return out;
}

// Works in two steps: the first loop measures the children and totals their sizes and flexible
// weights, the second walks a position along the main axis and hands out the slots. The totals
// must be complete before the first child is placed, since each share depends on them.
void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* self = gameObject()->rectTransform();
    if (!self) return;
    auto children = LayoutChildren(gameObject());
    // Reverses the local copy only; the child order of the object stays as it is.
    if (reverseArrangement_) std::reverse(children.begin(), children.end());
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    const Vec2 size = self->rect().size();
    const float padStartMain = main == 0 ? padding_.left : padding_.top;
    const float padStartCross = cross == 0 ? padding_.left : padding_.top;
    const float availMain = Get(size, main) - (main == 0 ? padding_.horizontal() : padding_.vertical());
    const float availCross = Get(size, cross) - (cross == 0 ? padding_.horizontal() : padding_.vertical());
    const bool controlMain = main == 0 ? childControlWidth_ : childControlHeight_;
    const bool controlCross = cross == 0 ? childControlWidth_ : childControlHeight_;
    const bool expandMain = main == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    const bool expandCross = cross == 0 ? childForceExpandWidth_ : childForceExpandHeight_;

    struct Item {
        RectTransform* rt;
        float mainSize, mainFlex, crossSize;
    };
    std::vector<Item> items;
    float used = 0, flexTotal = 0;
    for (RectTransform* c : children) {
        const LayoutSizes s = ElementSizes(c->gameObject());
        const Vec2 actual = c->rect().size();
        Item it{c, 0, 0, 0};
        const float pref = main == 0 ? s.preferredWidth : s.preferredHeight;
        const float flex = main == 0 ? s.flexibleWidth : s.flexibleHeight;
        it.mainSize = controlMain ? pref : Get(actual, main);
        // Forced expansion raises the weight to at least 1, so a child with weight 3 still gets
        // three times the share of one that asked for nothing.
        it.mainFlex = expandMain ? std::max(flex, 1.f) : flex;
        const float cPref = cross == 0 ? s.preferredWidth : s.preferredHeight;
        const float cMin = cross == 0 ? s.minWidth : s.minHeight;
        const float cFlex = cross == 0 ? s.flexibleWidth : s.flexibleHeight;
        if (controlCross) {
            // An expanding child fills the cross space but never goes below its minimum. Otherwise
            // it keeps its preferred size within the limits; the upper limit is raised to cMin
            // because std::clamp needs low <= high, which fails when the padding leaves less room
            // than the minimum.
            it.crossSize = (expandCross || cFlex > 0) ? std::max(availCross, cMin) : std::clamp(cPref, cMin, std::max(cMin, availCross));
        } else {
            it.crossSize = Get(actual, cross);
        }
        used += it.mainSize;
        flexTotal += it.mainFlex;
        items.push_back(it);
    }
    const float gaps = items.empty() ? 0 : spacing_ * (items.size() - 1);
    // Zero when the children need more than there is: they then keep their sizes, start at the
    // leading padding and run past the far end.
    const float extra = std::max(0.f, availMain - used - gaps);
    float pos = padStartMain;
    // Space left over goes to flexible children when they are sized here, otherwise
    // to the slots around them; with nothing to take it, the alignment places the row.
    if (flexTotal <= 0 || extra <= 0) pos += (availMain - used - gaps) * AlignmentOnAxis(main) * (extra > 0 ? 1 : 0);
    for (Item& it : items) {
        float slot = it.mainSize;
        // With 400 available, two children of 100 and spacing 20, extra is 180; weights 1 and 2
        // turn it into 60 and 120, so the slots are 160 and 220, and with the gap they fill the
        // 400 exactly.
        if (flexTotal > 0 && extra > 0) slot += extra * it.mainFlex / flexTotal;
        const float crossPos = padStartCross + (availCross - it.crossSize) * AlignmentOnAxis(cross);
        if (controlMain) {
            SetChildAlongAxis(it.rt, main, pos, slot);
        } else {
            // The child keeps its size and is aligned within its slot: 100 wide in a slot of 160,
            // centred, it moves in by 30.
            SetChildAlongAxis(it.rt, main, pos + (slot - it.mainSize) * AlignmentOnAxis(main), it.mainSize);
        }
        SetChildAlongAxis(it.rt, cross, crossPos, it.crossSize);
        pos += slot + spacing_;
    }
}

// Works out columns and rows for n cells. One of them comes from the constraint or from the room
// in the rect, the other from dividing n by it and rounding up: 7 cells in 3 columns give (7 + 2)
// / 3 = 3 rows. Both results are at least 1, so callers can divide by them.
void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
    columns = rows = 1;
    if (n <= 0) return;
    const RectTransform* self = gameObject()->rectTransform();
    const Vec2 size = self ? self->rect().size() : Vec2{0, 0};
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount_);
        rows = (n + columns - 1) / columns;
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount_);
        columns = (n + rows - 1) / rows;
    } else if (startAxis_ == Axis::Horizontal) {
        // k cells need k - 1 gaps, so adding one spacing to the room lets a plain division count
        // them: 340 wide, padding 20, cell 100 and spacing 10 give 330 / 110 = 3. The small
        // addition keeps an exact fit from rounding down to 2.
        const float w = size.x - padding_.horizontal() + spacing_.x + 0.001f;
        // The divisor is kept at 1 or more, so zero or negative cell sizes cannot divide by zero.
        // The upper limit n is at least 1 here because of the early return above.
        columns = std::clamp(static_cast<int>(std::floor(w / std::max(1.f, cellSize_.x + spacing_.x))), 1, n);
        rows = (n + columns - 1) / columns;
    } else {
        const float h = size.y - padding_.vertical() + spacing_.y + 0.001f;
        rows = std::clamp(static_cast<int>(std::floor(h / std::max(1.f, cellSize_.y + spacing_.y))), 1, n);
        columns = (n + rows - 1) / rows;
    }
}

// Without a fixed count the shape follows the grid's current rect, so the preferred height depends
// on the width it has now, and has to be measured again once a parent changes that width.
LayoutSizes GridLayoutGroup::CalculateSizes() {
    const int n = static_cast<int>(LayoutChildren(gameObject()).size());
    int cols = 1, rows = 1;
    GridShape(n, cols, rows);
    // GridShape reports 1 by 1 for no cells; an empty grid prefers its padding alone.
    if (n == 0) cols = rows = 0;
    LayoutSizes s;
    s.preferredWidth = padding_.horizontal() + cols * cellSize_.x + std::max(0, cols - 1) * spacing_.x;
    s.preferredHeight = padding_.vertical() + rows * cellSize_.y + std::max(0, rows - 1) * spacing_.y;
    // A fixed column count cannot shrink, so its minimum equals its preferred width; otherwise one
    // column is enough because the cells can wrap.
    s.minWidth = constraint_ == Constraint::FixedColumnCount ? s.preferredWidth : padding_.horizontal() + cellSize_.x;
    s.minHeight = constraint_ == Constraint::FixedRowCount ? s.preferredHeight : padding_.vertical() + cellSize_.y;
    return s;
}

// Gives each child a cell of the same size, whatever the child itself asks for. The block of cells
// as a whole is aligned in the padded rect, and the start corner then decides which end the
// filling begins from.
void GridLayoutGroup::SetLayout() {
    RectTransform* self = gameObject()->rectTransform();
    if (!self) return;
    const auto children = LayoutChildren(gameObject());
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int cols = 1, rows = 1;
    GridShape(n, cols, rows);
    const Vec2 size = self->rect().size();
    const float needW = cols * cellSize_.x + (cols - 1) * spacing_.x;
    const float needH = rows * cellSize_.y + (rows - 1) * spacing_.y;
    // When the cells need more than the rect has, the free space is negative and the block
    // overhangs by its alignment: centred, by the same amount on both sides.
    const float startX = padding_.left + (size.x - padding_.horizontal() - needW) * AlignmentOnAxis(0);
    const float startY = padding_.top + (size.y - padding_.vertical() - needH) * AlignmentOnAxis(1);
    const bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    const bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x, y;
        // Filling across, child 4 of a grid with 3 columns lands at column 1, row 1. Filling down
        // with 2 rows, child 3 lands at column 1, row 1.
        if (startAxis_ == Axis::Horizontal) {
            x = i % cols;
            y = i / cols;
        } else {
            x = i / rows;
            y = i % rows;
        }
        // Mirrors the index rather than the child order, so a partly filled last row stays against
        // the start corner: with 3 columns, index 0 becomes 2.
        if (fromRight) x = cols - 1 - x;
        if (fromBottom) y = rows - 1 - y;
        SetChildAlongAxis(children[i], 0, startX + (cellSize_.x + spacing_.x) * x, cellSize_.x);
        SetChildAlongAxis(children[i], 1, startY + (cellSize_.y + spacing_.y) * y, cellSize_.y);
    }
}

// Measures its own object as a parent group would and writes the result to the rect on the axes
// that are not Unconstrained. The content therefore has to be fitted before this runs.
void ContentSizeFitter::Fit() {
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    if (horizontalFit_ == FitMode::Unconstrained && verticalFit_ == FitMode::Unconstrained) return;
    const LayoutSizes s = LayoutGroup::ElementSizes(gameObject());
    if (horizontalFit_ != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(0, horizontalFit_ == FitMode::MinSize ? s.minWidth : s.preferredWidth);
    if (verticalFit_ != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(1, verticalFit_ == FitMode::MinSize ? s.minHeight : s.preferredHeight);
}

namespace {
// Fitters size themselves from what they hold, so the deepest go first...
void FitTree(GameObject* o) {
    if (!o->IsAlive() || !o->activeSelf()) return;
    // The child count is read again at every step, so the loop holds no iterator into the list
    // while the calls below change rects.
    for (size_t i = 0; i < o->children().size(); ++i) FitTree(o->children()[i]);
    if (auto* fit = o->GetComponent<ContentSizeFitter>(); On(fit)) fit->Fit();
}

// ...then groups place their children from the top down. A fitted child fits again
// in the rect its parent gave it (a grid that fills the width its row allows).
void PlaceTree(GameObject* o) {
    if (!o->IsAlive() || !o->activeSelf()) return;
    if (auto* fit = o->GetComponent<ContentSizeFitter>(); On(fit)) fit->Fit();
    // Comes before the children are visited, because a nested group reads its own rect in
    // SetLayout and needs the size given here.
    if (auto* g = o->GetComponent<LayoutGroup>(); On(g)) g->SetLayout();
    for (size_t i = 0; i < o->children().size(); ++i) PlaceTree(o->children()[i]);
}

void LayoutTree(GameObject* o) {
    FitTree(o);
    PlaceTree(o);
}
}  // namespace

// Only marks the object; the work is left to a later RebuildAll. A null rect is ignored.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect) rect->gameObject()->MarkLayoutDirty();
}

namespace {
struct RebuildState {
    // Check mode: RebuildAll and forced rebuilds also run over trees that should have nothing left
    // to change, to catch changes that nobody marked.
    bool verify = false;
    bool watching = false;  // inside a checked pass over a clean tree
    // Paths of the objects caught by the check, kept until TakeMissedChanges empties the list.
    std::vector<std::string> missed;
    std::uint64_t passes = 0;
    // False until the first RebuildAll, so that one lays out the trees whether or not they are
    // marked.
    bool haveViewport = false;
    Rect viewport;
};
RebuildState& RS() {
    static RebuildState s;
    return s;
}

// Called through the watch hook that SetVerify installs. The hook stays in place for as long as
// checking is on, so the watching flag separates changes inside a checked pass from ordinary ones.
void WatchCleanTree(GameObject* changed) {
    auto& s = RS();
    if (!s.watching) return;
    s.watching = false;  // one report per tree is enough to find the cause
    s.missed.push_back(changed->Path());
    Log::Error("layout: " + changed->Path() + " changed in a pass over a tree nothing had marked");
}

// Whether the viewport moved since the layout last looked (texts measure in window pixels).
bool ViewportChanged() {
    auto& s = RS();
    const Rect viewport = Camera::Viewport();
    // Compares without storing; RebuildAll alone records the new viewport. Until it does, forced
    // rebuilds keep doing their full work.
    return !s.haveViewport || !(viewport == s.viewport);
}

// Root canvases laid out; false when the tree holds none.
bool LayOutCanvases(GameObject* top) {
    bool any = false;
    for (Canvas* c : top->GetComponentsInChildren<Canvas>()) {
        // Nested canvases are skipped because the walk from their root canvas already goes through
        // them.
        if (!On(c) || !c->isRootCanvas()) continue;
        // The scaler is applied first, so the fitting and placing below read the sizes it leaves.
        c->ApplyScaler();
        LayoutTree(c->gameObject());
        ++RS().passes;
        any = true;
    }
    return any;
}

// A settled tree's last pass went over this object and all below it, and found
// nothing to move: a pass over it now would change nothing.
bool LaidOutAndSettled(GameObject* o) {
    // The settled flag belongs to the root of the whole tree. An inactive object was passed over
    // by the walk, so the flag says nothing about it.
    if (!o->root()->layoutSettled() || ViewportChanged() || !o->activeInHierarchy()) return false;
    const Canvas* nearest = o->GetComponentInParent<Canvas>();
    // LayOutCanvases leaves out disabled root canvases, and an object with no canvas above it is
    // not reached either, so both still need a real pass.
    return nearest && On(nearest->rootCanvas());
}
}  // namespace

// Lays out the subtree at once, for callers that need the sizes before the next RebuildAll. It
// does not touch the dirty and settled flags, so a marked tree still gets its regular pass.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    auto& s = RS();
    const bool settled = LaidOutAndSettled(root->gameObject());
    if (settled && !s.verify) return;
    // In check mode a settled tree is laid out anyway, with the watch on: whatever moves now was
    // changed without being marked.
    s.watching = settled;
    // Sizes of fitted children feed their parents' groups: two passes settle them.
    LayoutTree(root->gameObject());
    LayoutTree(root->gameObject());
    s.watching = false;
}

void LayoutRebuilder::RebuildAll() {
    auto& s = RS();
    // Must be taken before the new viewport is stored two lines below, or the comparison would
    // find them equal.
    const bool resized = ViewportChanged();
    s.haveViewport = true;
    s.viewport = Camera::Viewport();

    bool stillDirty = false;
    // By index, with no copy of the lists: this runs every frame.
    const std::vector<GameObject*>* lists[2] = {&ObjectSystem::SceneRoots(), &ObjectSystem::KeptRoots()};
    for (const std::vector<GameObject*>* roots : lists) {
        // The size is read again at each step, so a root added during a pass does not leave the
        // loop with a stale end.
        for (std::size_t i = 0; i < roots->size(); ++i) {
            GameObject* top = (*roots)[i];
            if (!top->IsAlive()) continue;
            const bool dirty = top->layoutDirty() || resized;
            if (!dirty && !s.verify) continue;
            // Cleared first: a pass that moves something marks the tree again, so it is
            // laid out once more next frame, until a pass changes nothing.
            top->ClearLayoutDirty();
            // Withdrawn before the pass, so a forced rebuild made while it runs does its work
            // instead of returning early.
            top->SetLayoutSettled(false);
            if (!top->activeSelf()) continue;  // activating it marks it
            // A tree that was not dirty gets here in check mode only, where a change means that
            // someone forgot to mark it.
            s.watching = !dirty;
            const bool laidOut = LayOutCanvases(top);
            s.watching = false;
            if (top->layoutDirty()) {
                // A clean tree that a check pass marked does not count, so checking by itself does
                // not keep the loop awake.
                stillDirty = stillDirty || dirty;
            } else {
                // A tree without an enabled root canvas was not laid out, so it is not called
                // settled and forced rebuilds in it keep working.
                top->SetLayoutSettled(laidOut);
            }
        }
    }
    // The trees marked again need another frame, which an idle loop might otherwise not run.
    if (stillDirty) EngineLoop::KeepAwake();
}

// The hook and the flag change together: with checking off the hook is removed, and clean trees
// are skipped again.
void LayoutRebuilder::SetVerify(bool on) {
    RS().verify = on;
    GameObject::SetLayoutWatch(on ? WatchCleanTree : nullptr);
}

// Swapping with an empty list hands the paths over and clears the store in one step, so each
// report is returned once.
std::vector<std::string> LayoutRebuilder::TakeMissedChanges() {
    std::vector<std::string> out;
    out.swap(RS().missed);
    return out;
}

// Counts root canvases laid out by RebuildAll, not frames; forced rebuilds are not included. A
// count that stays the same over a frame means no canvas was laid out in it.
std::uint64_t LayoutRebuilder::PassCount() { return RS().passes; }

}  // namespace engine
