#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Sizes an element asks the layout for. Texts and images answer from their
// content; a LayoutElement overrides them. -1 means "no preference".
struct LayoutSizes {
    float minWidth = 0, minHeight = 0;
    float preferredWidth = 0, preferredHeight = 0;
    float flexibleWidth = 0, flexibleHeight = 0;
};

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    static void Describe(Fields& f);
};

// Places the active children of its object (those without ignoreLayout) every
// layout pass. Fitters measure from the deepest up before groups place from the top
// down, so nested groups and fitters settle in one pass.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Lays out this group's children now.
    virtual void SetLayout() = 0;
    // What this group needs to hold its children.
    virtual LayoutSizes CalculateSizes() = 0;

    static std::vector<RectTransform*> LayoutChildren(const GameObject* object);
    // An element's sizes: LayoutElement, nested LayoutGroup, Text or Image in that order.
    static LayoutSizes ElementSizes(GameObject* child);

protected:
    static void DescribeLayoutGroup(Fields& f);
    // Sets the child's rect along one axis: pos from the parent's left/top edge, y measured downwards.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxisKeepSize(RectTransform* child, int axis, float pos);
    float AlignmentOnAxis(int axis) const;  // 0 start, 0.5 middle, 1 end
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void SetLayout() override;
    LayoutSizes CalculateSizes() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    static void DescribeHV(Fields& f);

private:
    bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    static void Describe(Fields& f) { DescribeHV(f); }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    static void Describe(Fields& f) { DescribeHV(f); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    LayoutSizes CalculateSizes() override;
    // Columns and rows for n children in the current rect.
    void GridShape(int n, int& columns, int& rows) const;

    static void Describe(Fields& f);
};

// Sizes its own rect to the preferred (or minimum) size of what it holds.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
    static void Describe(Fields& f);
};

// Runs layout groups and fitters. The layout phase rebuilds every canvas each frame;
// code that needs positions right away (after adding children) rebuilds at once.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    static void MarkLayoutForRebuild(RectTransform*) {}  // every frame rebuilds anyway
    // The layout phase: every root canvas.
    static void RebuildAll();
};

}  // namespace engine
