/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle. Pointer
 * input runs through SetFromPointer, SetNormalizedValue and SetValue, which clamps, stores,
 * redraws and then notifies. The range setters go through SetValue as well, so they can raise
 * onValueChanged too. UpdateVisuals derives the anchors from the current fields alone, so it can
 * be called at any time.
 */
#include "engine/ui/slider.h"

#include <cmath>
#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace engine {

ENGINE_ENUM(Slider::Direction, {{"LeftToRight", Slider::Direction::LeftToRight},
                                {"RightToLeft", Slider::Direction::RightToLeft},
                                {"BottomToTop", Slider::Direction::BottomToTop},
                                {"TopToBottom", Slider::Direction::TopToBottom}});

void Slider::Describe(Fields& f) {
    DescribeSelectable(f);
    f.Field("minValue", &Slider::min_);
    f.Field("maxValue", &Slider::max_);
    f.Field("value", &Slider::value_);
    f.Field("wholeNumbers", &Slider::wholeNumbers_);
    f.Field("direction", &Slider::direction_);
    f.Field("fillRect", &Slider::fillRect_);
    f.Field("handleRect", &Slider::handleRect_);
}
ENGINE_COMPONENT(Slider);

// Sorts the limits first, so a range given backwards (min 10, max 0) still clamps. With whole
// numbers on, 3.6 in 0..10 becomes 4.
float Slider::Clamped(float v) const {
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetMinValue(float v) { min_ = v; SetValue(value_); }
// Lowering the maximum from 1 to 0.5 pulls a value of 0.8 down to 0.5 and notifies listeners.
void Slider::SetMaxValue(float v) { max_ = v; SetValue(value_); }
void Slider::SetWholeNumbers(bool v) { wholeNumbers_ = v; SetValue(value_); }

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamped(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float c = Clamped(v);
    // An unchanged value still needs a redraw: after a range change the same number sits at
    // another place along the slider.
    if (c == value_) {
        UpdateVisuals();
        return;
    }
    // Stored before the event, so a listener that sets the same value again ends in the branch
    // above instead of looping.
    value_ = c;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

// An empty range has no span to divide by and counts as 0.
float Slider::normalizedValue() const { return max_ == min_ ? 0.f : InverseLerp(min_, max_, value_); }
void Slider::SetNormalizedValue(float t) { SetValue(LerpUnclamped(min_, max_, Clamp01(t))); }

RectTransform* Slider::fillRect() const { return fillRect_ ? fillRect_->rectTransform() : nullptr; }
void Slider::SetFillRect(RectTransform* r) { fillRect_ = r ? r->gameObject() : nullptr; UpdateVisuals(); }
RectTransform* Slider::handleRect() const { return handleRect_ ? handleRect_->rectTransform() : nullptr; }
void Slider::SetHandleRect(RectTransform* r) { handleRect_ = r ? r->gameObject() : nullptr; UpdateVisuals(); }

void Slider::Start() {
    // Field data is written straight into value_, past SetValue, so it is clamped here, without an
    // event.
    value_ = Clamped(value_);
    UpdateVisuals();
}

// Picks up changes that do not redraw by themselves, such as SetDirection.
void Slider::LateUpdate() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    auto set = [](Vec2 v, int a, float x) {
        (a == 0 ? v.x : v.y) = x;
        return v;
    };
    if (RectTransform* fill = fillRect()) {
        Vec2 mn = fill->anchorMin(), mx = fill->anchorMax();
        // The fill grows from the end where the value is lowest: at t = 0.25 it spans 0 to 0.25,
        // or 0.75 to 1 when reversed. The other axis keeps its anchors.
        if (reversed) {
            mn = set(mn, axis, 1 - t);
            mx = set(mx, axis, 1);
        } else {
            mn = set(mn, axis, 0);
            mx = set(mx, axis, t);
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect()) {
        const float p = reversed ? 1 - t : t;
        // Both anchors meet at one point on the axis, so the handle moves without stretching.
        handle->SetAnchors(set(handle->anchorMin(), axis, p), set(handle->anchorMax(), axis, p));
    }
}

void Slider::SetFromPointer(Vec2 canvasPos) {
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    const Vec3 local = rt->InverseTransformPoint(Camera::CanvasToWorld(canvasPos));
    const Rect r = rt->rect();
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    // Measured across the slider's own rect: with x from -100 to 100, a local x of 50 gives 0.75,
    // or 0.25 for RightToLeft. Positions past the ends are clamped by SetNormalizedValue.
    float t = horizontal ? InverseLerp(r.xMin(), r.xMax(), local.x) : InverseLerp(r.yMin(), r.yMax(), local.y);
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base handler returns silently when the control is not interactable, so the test is
    // repeated here.
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

std::string Slider::DebugText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value_);
    return buf;
}

}  // namespace engine
