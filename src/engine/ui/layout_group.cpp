#include "engine/ui/layout_group.h"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace engine {

template <>
struct FieldType<RectOffset> {
    // [left, right, top, bottom] or {"left": .., "right": .., "top": .., "bottom": ..}
    static void Read(const FieldValue& v, RectOffset& out, FieldReader& r) {
        if (v.IsArray() && v.Size() == 4) {
            int* dst[4] = {&out.left, &out.right, &out.top, &out.bottom};
            for (std::size_t i = 0; i < 4; ++i) FieldType<int>::Read(v.At(i), *dst[i], r);
            return;
        }
        if (v.IsObject()) {
            const auto& j = v.raw();
            auto get = [&](const char* k, int& x) {
                if (auto it = j.find(k); it != j.end()) FieldType<int>::Read(FieldValue(*it), x, r);
            };
            get("left", out.left);
            get("right", out.right);
            get("top", out.top);
            get("bottom", out.bottom);
            return;
        }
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
    f.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    f.Field("minWidth", &LayoutElement::minWidth);
    f.Field("minHeight", &LayoutElement::minHeight);
    f.Field("preferredWidth", &LayoutElement::preferredWidth);
    f.Field("preferredHeight", &LayoutElement::preferredHeight);
    f.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    f.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}
ENGINE_COMPONENT(LayoutElement);

void LayoutGroup::DescribeLayoutGroup(Fields& f) {
    f.Field("padding", &LayoutGroup::padding);
    f.Field("childAlignment", &LayoutGroup::childAlignment);
}

void HorizontalOrVerticalLayoutGroup::DescribeHV(Fields& f) {
    DescribeLayoutGroup(f);
    f.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    f.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    f.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    f.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    f.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    f.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}
ENGINE_COMPONENT(VerticalLayoutGroup);
ENGINE_COMPONENT(HorizontalLayoutGroup);

void GridLayoutGroup::Describe(Fields& f) {
    DescribeLayoutGroup(f);
    f.Field("cellSize", &GridLayoutGroup::cellSize);
    f.Field("spacing", &GridLayoutGroup::spacing);
    f.Field("startCorner", &GridLayoutGroup::startCorner);
    f.Field("startAxis", &GridLayoutGroup::startAxis);
    f.Field("constraint", &GridLayoutGroup::constraint);
    f.Field("constraintCount", &GridLayoutGroup::constraintCount);
}
ENGINE_COMPONENT(GridLayoutGroup);

void ContentSizeFitter::Describe(Fields& f) {
    f.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    f.Field("verticalFit", &ContentSizeFitter::verticalFit);
}
ENGINE_COMPONENT(ContentSizeFitter);

namespace {
bool On(const Component* c) { return c && c->IsAlive() && c->enabled(); }
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vec2& v, int axis, float x) { (axis == 0 ? v.x : v.y) = x; }
}  // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren(const GameObject* object) {
    std::vector<RectTransform*> out;
    for (GameObject* c : object->children()) {
        if (!c->IsAlive() || !c->activeSelf()) continue;
        RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); On(le) && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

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
        if (le->minWidth >= 0) s.minWidth = le->minWidth;
        if (le->minHeight >= 0) s.minHeight = le->minHeight;
        if (le->preferredWidth >= 0) s.preferredWidth = le->preferredWidth;
        if (le->preferredHeight >= 0) s.preferredHeight = le->preferredHeight;
        if (le->flexibleWidth >= 0) s.flexibleWidth = le->flexibleWidth;
        if (le->flexibleHeight >= 0) s.flexibleHeight = le->flexibleHeight;
    }
    s.preferredWidth = std::max(s.preferredWidth, s.minWidth);
    s.preferredHeight = std::max(s.preferredHeight, s.minHeight);
    return s;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    Vec2 mn = child->anchorMin(), mx = child->anchorMax(), sd = child->sizeDelta(), ap = child->anchoredPosition();
    // Anchored to the top-left corner so that pos counts from the left (x) or down from the top (y).
    Put(mn, axis, axis == 0 ? 0.f : 1.f);
    Put(mx, axis, axis == 0 ? 0.f : 1.f);
    Put(sd, axis, size);
    const float pivot = Get(child->pivot(), axis);
    Put(ap, axis, axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot));
    child->SetAnchors(mn, mx);
    child->SetSizeDelta(sd);
    child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxisKeepSize(RectTransform* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, Get(child->rect().size(), axis));
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int i = static_cast<int>(childAlignment);
    return axis == 0 ? (i % 3) * 0.5f : (i / 3) * 0.5f;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes() {
    LayoutSizes out;
    const int main = vertical_ ? 1 : 0;
    const auto children = LayoutChildren(gameObject());
    float mainMin = 0, mainPref = 0, crossMin = 0, crossPref = 0;
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = main == 0 ? childControlHeight : childControlWidth;
    for (RectTransform* c : children) {
        const LayoutSizes s = ElementSizes(c->gameObject());
        const Vec2 actual = c->rect().size();
        const float mMin = controlMain ? (main == 0 ? s.minWidth : s.minHeight) : Get(actual, main);
        const float mPref = controlMain ? (main == 0 ? s.preferredWidth : s.preferredHeight) : Get(actual, main);
        const float cMin = controlCross ? (main == 0 ? s.minHeight : s.minWidth) : Get(actual, 1 - main);
        const float cPref = controlCross ? (main == 0 ? s.preferredHeight : s.preferredWidth) : Get(actual, 1 - main);
        mainMin += mMin;
        mainPref += mPref;
        crossMin = std::max(crossMin, cMin);
        crossPref = std::max(crossPref, cPref);
    }
    const float gaps = children.empty() ? 0 : spacing * (children.size() - 1);
    const float padMain = main == 0 ? padding.horizontal() : padding.vertical();
    const float padCross = main == 0 ? padding.vertical() : padding.horizontal();
    const float m0 = mainMin + gaps + padMain, m1 = mainPref + gaps + padMain;
    const float c0 = crossMin + padCross, c1 = crossPref + padCross;
    if (main == 0) {
        out = {m0, c0, m1, c1, 0, 0};
    } else {
        out = {c0, m0, c1, m1, 0, 0};
    }
    return out;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* self = gameObject()->rectTransform();
    if (!self) return;
    auto children = LayoutChildren(gameObject());
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    const Vec2 size = self->rect().size();
    const float padStartMain = main == 0 ? padding.left : padding.top;
    const float padStartCross = cross == 0 ? padding.left : padding.top;
    const float availMain = Get(size, main) - (main == 0 ? padding.horizontal() : padding.vertical());
    const float availCross = Get(size, cross) - (cross == 0 ? padding.horizontal() : padding.vertical());
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;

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
        it.mainFlex = expandMain ? std::max(flex, 1.f) : flex;
        const float cPref = cross == 0 ? s.preferredWidth : s.preferredHeight;
        const float cMin = cross == 0 ? s.minWidth : s.minHeight;
        const float cFlex = cross == 0 ? s.flexibleWidth : s.flexibleHeight;
        if (controlCross) {
            it.crossSize = (expandCross || cFlex > 0) ? std::max(availCross, cMin) : std::clamp(cPref, cMin, std::max(cMin, availCross));
        } else {
            it.crossSize = Get(actual, cross);
        }
        used += it.mainSize;
        flexTotal += it.mainFlex;
        items.push_back(it);
    }
    const float gaps = items.empty() ? 0 : spacing * (items.size() - 1);
    const float extra = std::max(0.f, availMain - used - gaps);
    float pos = padStartMain;
    // Space left over goes to flexible children when they are sized here, otherwise
    // to the slots around them; with nothing to take it, the alignment places the row.
    if (flexTotal <= 0 || extra <= 0) pos += (availMain - used - gaps) * AlignmentOnAxis(main) * (extra > 0 ? 1 : 0);
    for (Item& it : items) {
        float slot = it.mainSize;
        if (flexTotal > 0 && extra > 0) slot += extra * it.mainFlex / flexTotal;
        const float crossPos = padStartCross + (availCross - it.crossSize) * AlignmentOnAxis(cross);
        if (controlMain) {
            SetChildAlongAxis(it.rt, main, pos, slot);
        } else {
            SetChildAlongAxis(it.rt, main, pos + (slot - it.mainSize) * AlignmentOnAxis(main), it.mainSize);
        }
        SetChildAlongAxis(it.rt, cross, crossPos, it.crossSize);
        pos += slot + spacing;
    }
}

void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
    columns = rows = 1;
    if (n <= 0) return;
    const RectTransform* self = gameObject()->rectTransform();
    const Vec2 size = self ? self->rect().size() : Vec2{0, 0};
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
        rows = (n + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        columns = (n + rows - 1) / rows;
    } else if (startAxis == Axis::Horizontal) {
        const float w = size.x - padding.horizontal() + spacing.x + 0.001f;
        columns = std::clamp(static_cast<int>(std::floor(w / std::max(1.f, cellSize.x + spacing.x))), 1, n);
        rows = (n + columns - 1) / columns;
    } else {
        const float h = size.y - padding.vertical() + spacing.y + 0.001f;
        rows = std::clamp(static_cast<int>(std::floor(h / std::max(1.f, cellSize.y + spacing.y))), 1, n);
        columns = (n + rows - 1) / rows;
    }
}

LayoutSizes GridLayoutGroup::CalculateSizes() {
    const int n = static_cast<int>(LayoutChildren(gameObject()).size());
    int cols = 1, rows = 1;
    GridShape(n, cols, rows);
    if (n == 0) cols = rows = 0;
    LayoutSizes s;
    s.preferredWidth = padding.horizontal() + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
    s.preferredHeight = padding.vertical() + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    s.minWidth = constraint == Constraint::FixedColumnCount ? s.preferredWidth : padding.horizontal() + cellSize.x;
    s.minHeight = constraint == Constraint::FixedRowCount ? s.preferredHeight : padding.vertical() + cellSize.y;
    return s;
}

void GridLayoutGroup::SetLayout() {
    RectTransform* self = gameObject()->rectTransform();
    if (!self) return;
    const auto children = LayoutChildren(gameObject());
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int cols = 1, rows = 1;
    GridShape(n, cols, rows);
    const Vec2 size = self->rect().size();
    const float needW = cols * cellSize.x + (cols - 1) * spacing.x;
    const float needH = rows * cellSize.y + (rows - 1) * spacing.y;
    const float startX = padding.left + (size.x - padding.horizontal() - needW) * AlignmentOnAxis(0);
    const float startY = padding.top + (size.y - padding.vertical() - needH) * AlignmentOnAxis(1);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % cols;
            y = i / cols;
        } else {
            x = i / rows;
            y = i % rows;
        }
        if (fromRight) x = cols - 1 - x;
        if (fromBottom) y = rows - 1 - y;
        SetChildAlongAxis(children[i], 0, startX + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(children[i], 1, startY + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

void ContentSizeFitter::Fit() {
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    const LayoutSizes s = LayoutGroup::ElementSizes(gameObject());
    if (horizontalFit != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(0, horizontalFit == FitMode::MinSize ? s.minWidth : s.preferredWidth);
    if (verticalFit != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(1, verticalFit == FitMode::MinSize ? s.minHeight : s.preferredHeight);
}

namespace {
// Fitters size themselves from what they hold, so the deepest go first...
void FitTree(GameObject* o) {
    if (!o->IsAlive() || !o->activeSelf()) return;
    for (size_t i = 0; i < o->children().size(); ++i) FitTree(o->children()[i]);
    if (auto* fit = o->GetComponent<ContentSizeFitter>(); On(fit)) fit->Fit();
}

// ...then groups place their children from the top down. A fitted child fits again
// in the rect its parent gave it (a grid that fills the width its row allows).
void PlaceTree(GameObject* o) {
    if (!o->IsAlive() || !o->activeSelf()) return;
    if (auto* fit = o->GetComponent<ContentSizeFitter>(); On(fit)) fit->Fit();
    if (auto* g = o->GetComponent<LayoutGroup>(); On(g)) g->SetLayout();
    for (size_t i = 0; i < o->children().size(); ++i) PlaceTree(o->children()[i]);
}

void LayoutTree(GameObject* o) {
    FitTree(o);
    PlaceTree(o);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    // Sizes of fitted children feed their parents' groups: two passes settle them.
    LayoutTree(root->gameObject());
    LayoutTree(root->gameObject());
}

void LayoutRebuilder::RebuildAll() {
    for (Canvas* c : GameObject::FindObjectsOfType<Canvas>()) {
        if (!On(c) || !c->isRootCanvas()) continue;
        c->ApplyScaler();
        LayoutTree(c->gameObject());
    }
}

}  // namespace engine
