#pragma once
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

// The root of a UI tree. A root canvas lays its rect out at the reference
// resolution (1080 × 1920, portrait) and places it in camera space, so that the
// canvas height spans the camera's 10 world units; the window shows it
// letterboxed. Child canvases only matter for draw order: one with
// overrideSorting draws (and takes taps) by its own sortingOrder.
class Canvas : public Component {
public:
    unsigned UiRoles() const override { return kUiCanvas; }
    static constexpr Vec2 kReferenceResolution{1080, 1920};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Sorting order used for drawing: its own for root or overriding canvases,
    // otherwise the enclosing canvas's.
    int effectiveSortingOrder() const;
    // Canvas units per world unit (192 for a root canvas).
    static float UnitsPerWorldUnit() { return kReferenceResolution.y / 10.f; }

    // Puts the root rect at the reference size and camera scale (the layout pass does this each frame).
    void ApplyScaler();

    static void Describe(Fields& f);

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

}  // namespace engine
