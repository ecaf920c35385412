#pragma once
#include <cstdint>
#include <string>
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
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

namespace detail {
// Layout settings live behind setters: a change marks the tree for the layout pass.
template <class T>
void SetLayoutField(const Component& owner, T& field, T value) {
    if (field == value) return;
    field = value;
    if (GameObject* o = owner.gameObject()) o->MarkLayoutDirty();
}
}  // namespace detail

// Sizes an element asks the layout for. Texts and images answer from their
// content; a LayoutElement overrides them. -1 means "no preference".
struct LayoutSizes {
    float minWidth = 0, minHeight = 0;
    float preferredWidth = 0, preferredHeight = 0;
    float flexibleWidth = 0, flexibleHeight = 0;
};

class LayoutElement : public Component {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    float minWidth() const { return minWidth_; }
    float minHeight() const { return minHeight_; }
    float preferredWidth() const { return preferredWidth_; }
    float preferredHeight() const { return preferredHeight_; }
    float flexibleWidth() const { return flexibleWidth_; }
    float flexibleHeight() const { return flexibleHeight_; }
    void SetIgnoreLayout(bool v) { detail::SetLayoutField(*this, ignoreLayout_, v); }
    void SetMinWidth(float v) { detail::SetLayoutField(*this, minWidth_, v); }
    void SetMinHeight(float v) { detail::SetLayoutField(*this, minHeight_, v); }
    void SetPreferredWidth(float v) { detail::SetLayoutField(*this, preferredWidth_, v); }
    void SetPreferredHeight(float v) { detail::SetLayoutField(*this, preferredHeight_, v); }
    void SetFlexibleWidth(float v) { detail::SetLayoutField(*this, flexibleWidth_, v); }
    void SetFlexibleHeight(float v) { detail::SetLayoutField(*this, flexibleHeight_, v); }
    static void Describe(Fields& f);

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

// Places the active children of its object (those without ignoreLayout) every
// layout pass. Fitters measure from the deepest up before groups place from the top
// down, so nested groups and fitters settle in one pass.
class LayoutGroup : public Component {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(RectOffset p) { detail::SetLayoutField(*this, padding_, p); }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { detail::SetLayoutField(*this, childAlignment_, a); }

    bool PlacesChildren() const override { return true; }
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

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    bool childControlWidth() const { return childControlWidth_; }
    bool childControlHeight() const { return childControlHeight_; }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    bool reverseArrangement() const { return reverseArrangement_; }
    void SetSpacing(float v) { detail::SetLayoutField(*this, spacing_, v); }
    void SetChildControlWidth(bool v) { detail::SetLayoutField(*this, childControlWidth_, v); }
    void SetChildControlHeight(bool v) { detail::SetLayoutField(*this, childControlHeight_, v); }
    void SetChildForceExpandWidth(bool v) { detail::SetLayoutField(*this, childForceExpandWidth_, v); }
    void SetChildForceExpandHeight(bool v) { detail::SetLayoutField(*this, childForceExpandHeight_, v); }
    void SetReverseArrangement(bool v) { detail::SetLayoutField(*this, reverseArrangement_, v); }

    void SetLayout() override;
    LayoutSizes CalculateSizes() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    static void DescribeHV(Fields& f);

private:
    bool vertical_;
    float spacing_ = 0;
    bool childControlWidth_ = false;
    bool childControlHeight_ = false;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool reverseArrangement_ = false;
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

    Vec2 cellSize() const { return cellSize_; }
    Vec2 spacing() const { return spacing_; }
    Corner startCorner() const { return startCorner_; }
    Axis startAxis() const { return startAxis_; }
    Constraint constraint() const { return constraint_; }
    int constraintCount() const { return constraintCount_; }
    void SetCellSize(Vec2 v) { detail::SetLayoutField(*this, cellSize_, v); }
    void SetSpacing(Vec2 v) { detail::SetLayoutField(*this, spacing_, v); }
    void SetStartCorner(Corner v) { detail::SetLayoutField(*this, startCorner_, v); }
    void SetStartAxis(Axis v) { detail::SetLayoutField(*this, startAxis_, v); }
    void SetConstraint(Constraint v) { detail::SetLayoutField(*this, constraint_, v); }
    void SetConstraintCount(int v) { detail::SetLayoutField(*this, constraintCount_, v); }

    void SetLayout() override;
    LayoutSizes CalculateSizes() override;
    // Columns and rows for n children in the current rect.
    void GridShape(int n, int& columns, int& rows) const;

    static void Describe(Fields& f);

private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Sizes its own rect to the preferred (or minimum) size of what it holds.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit() const { return horizontalFit_; }
    FitMode verticalFit() const { return verticalFit_; }
    void SetHorizontalFit(FitMode m) { detail::SetLayoutField(*this, horizontalFit_, m); }
    void SetVerticalFit(FitMode m) { detail::SetLayoutField(*this, verticalFit_, m); }

    void Fit();
    static void Describe(Fields& f);

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

// Runs layout groups and fitters. The layout phase lays out the root canvases
// whose tree changed since their last pass (GameObject::MarkLayoutDirty: rect
// setters, active flags, children, components, texts, layout settings), and all of
// them when the viewport changes. A pass that still moves something leaves its tree
// marked, so the next frame lays it out again until nothing moves. Code that needs
// positions right away (after adding children) rebuilds at once.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    static void MarkLayoutForRebuild(RectTransform* rect);
    // The layout phase: every root canvas whose tree is marked.
    static void RebuildAll();
    // Checking: clean trees are laid out too, and a clean tree that the pass
    // changes is logged as an error naming the object (a change that was not
    // marked). For tests and --check-layout; off by default.
    static void SetVerify(bool on);
    // Objects a checked pass found changed in trees that were clean, since the last call.
    static std::vector<std::string> TakeMissedChanges();
    // Root canvases laid out since start-up (for tests and benchmarks).
    static std::uint64_t PassCount();
};

}  // namespace engine
