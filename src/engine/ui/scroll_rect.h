#pragma once
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

// Moves `content` inside `viewport` (its own rect when none is set) by dragging
// and the mouse wheel, clipping what lies outside the viewport. Clamped movement
// stops at the edges; elastic movement lets the content overshoot and springs
// back. Released drags keep their speed and slow down (inertia).
class ScrollRect : public Component, public IInitializePotentialDragHandler, public IBeginDragHandler,
                   public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    unsigned UiRoles() const override { return kUiScrollRect; }
    enum class MovementType { Unrestricted, Elastic, Clamped };
    UIEvent<Vec2> onValueChanged;  // normalized position

    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    float scrollSensitivity = 60;     // canvas units per wheel notch

    RectTransform* content() const;
    void SetContent(RectTransform* r);
    RectTransform* viewport() const;  // the viewport, or this object's rect
    void SetViewport(RectTransform* r);
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    // 0 = left/bottom, 1 = right/top.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    bool dragging() const { return dragging_; }

    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    // The viewport rect in world space (what the renderer clips to).
    Rect ViewportWorldRect() const;

    static void Describe(Fields& f);

private:
    // How far content sits outside the allowed range (viewport-local units).
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    Rect ContentBoundsInViewport() const;

    Ref<GameObject> content_;
    Ref<GameObject> viewport_;
    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStartLocal_;
    Vec2 contentStartPosition_;
    Vec2 prevPosition_;
};

// Clips the graphics below its object to its rect (and stops taps outside it).
class RectMask2D : public Component {
public:
    unsigned UiRoles() const override { return kUiRectMask; }
    static void Describe(Fields&) {}
};

}  // namespace engine
