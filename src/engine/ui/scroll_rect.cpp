/*
 * Moves a content rect behind a viewport by dragging, scroll wheel, glide or a normalized
 * position. OnBeginDrag stores the start points that OnDrag works from, and LateUpdate measures
 * the drag speed in velocity_, then glides or springs back once dragging_ is false.
 * CalculateOffset gives the correction that brings content back to the view's edges, and each
 * movement type applies it differently. Moves end in SetContentAnchoredPosition, which holds
 * disabled axes still and reports the change.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace engine {

ENGINE_ENUM(ScrollRect::MovementType, {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                       {"Elastic", ScrollRect::MovementType::Elastic},
                                       {"Clamped", ScrollRect::MovementType::Clamped}});

void ScrollRect::Describe(Fields& f) {
    f.Field("content", &ScrollRect::content_);
    f.Field("viewport", &ScrollRect::viewport_);
    f.Field("horizontal", &ScrollRect::horizontal);
    f.Field("vertical", &ScrollRect::vertical);
    f.Field("movementType", &ScrollRect::movementType);
    f.Field("elasticity", &ScrollRect::elasticity);
    f.Field("inertia", &ScrollRect::inertia);
    f.Field("decelerationRate", &ScrollRect::decelerationRate);
    f.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}
ENGINE_COMPONENT(ScrollRect);
ENGINE_COMPONENT(RectMask2D);

RectTransform* ScrollRect::content() const { return content_ ? content_->rectTransform() : nullptr; }
// Keeps the game object, not the rect, so content() looks the rect up on each call and may return
// null.
void ScrollRect::SetContent(RectTransform* r) { content_ = r ? r->gameObject() : nullptr; }
// Without a viewport object that has a rect, this object's own rect serves as the view.
RectTransform* ScrollRect::viewport() const {
    if (viewport_ && viewport_->rectTransform()) return viewport_->rectTransform();
    return gameObject()->rectTransform();
}
void ScrollRect::SetViewport(RectTransform* r) { viewport_ = r ? r->gameObject() : nullptr; }

Rect ScrollRect::ViewportWorldRect() const {
    RectTransform* v = viewport();
    return v ? v->WorldRect() : Rect{};
}

// Takes the corners through world space, so scaled or rotated content yields its enclosing
// axis-aligned box in viewport space. Empty when either rect is missing.
Rect ScrollRect::ContentBoundsInViewport() const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    const Affine2D toView = v->WorldToLocal();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec3& w : corners) {
        const Vec3 p = toView.Apply(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Correction to add after moving the content by delta; zero on an axis that is disabled or already
// covers the view. With a view of 0..100 and content moved to 20..220, the result is -20.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    RectTransform* v = viewport();
    if (!v || !content()) return offset;
    const Rect view = v->rect();
    const Rect b = ContentBoundsInViewport();
    const Vec2 pivot = content()->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float mn = (axis == 0 ? b.xMin() : b.yMin()) + (axis == 0 ? delta.x : delta.y);
        float mx = (axis == 0 ? b.xMax() : b.yMax()) + (axis == 0 ? delta.x : delta.y);
        const float vmn = axis == 0 ? view.xMin() : view.yMin();
        const float vmx = axis == 0 ? view.xMax() : view.yMax();
        // Content smaller than the view is treated as filling it, kept at its pivot's side.
        const float diff = (vmx - vmn) - (mx - mn);
        // For a view of 0..100, content at 0..60 and pivot 1, diff is 40 and the range becomes
        // -40..60. The offset is then 40, which puts the content at 40..100.
        if (diff > 0) {
            const float p = axis == 0 ? pivot.x : pivot.y;
            mn -= diff * p;
            mx += diff * (1 - p);
        }
        float o = 0;
        // The widened range is at least as long as the view, so only one edge can be exposed at a
        // time.
        if (mn > vmn) o = vmn - mn;
        else if (mx < vmx) o = vmx - mx;
        (axis == 0 ? offset.x : offset.y) = o;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // Listeners hear only of real changes, and after the move, so they get the new normalized
    // position.
    if (p == cur) return;
    c->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

// Stops a glide at once, even if no drag follows. An elastic return goes on, since it depends on
// the offset, not the velocity.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

namespace {
// Viewport-local point of a canvas position.
Vec2 LocalPoint(RectTransform* v, Vec2 canvas) { return v->InverseTransformPoint(Camera::CanvasToWorld(canvas)).xy(); }

// Damps overstretch: it grows ever more slowly, keeps its sign and stays below viewSize. With a
// view of 100, a stretch of 20 gives about 9.9 and one of 100 about 35.5.
float Rubber(float overStretch, float viewSize) {
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.f : 1.f);
}
}  // namespace

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content() || !viewport()) return;
    // Measured from the press, so the distance covered before the drag began still counts.
    pointerStartLocal_ = LocalPoint(viewport(), e.pressPosition);
    contentStartPosition_ = content()->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content() || !viewport()) return;
    const Vec2 now = LocalPoint(viewport(), e.position);
    // Works from the stored start, not the last event, so corrections made on the way don't add
    // up.
    Vec2 pos = contentStartPosition_ + (now - pointerStartLocal_);
    const Vec2 offset = CalculateOffset(pos - content()->anchoredPosition());
    // This lands on the edge. Elastic then gives back the damped part: offset -20 in a view of 100
    // leaves the content about 9.9 outside.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        const Vec2 view = viewport()->rect().size();
        if (offset.x != 0) pos.x -= Rubber(offset.x, view.x);
        if (offset.y != 0) pos.y -= Rubber(offset.y, view.y);
    }
    SetContentAnchoredPosition(pos);
}

// velocity_ stays as last measured, and LateUpdate glides on from it.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content();
    if (!c) return;
    Vec2 d = e.scrollDelta;
    // A plain wheel scrolls whichever axis the view moves on.
    if (!vertical && horizontal && d.x == 0) d.x = d.y;
    Vec2 pos = c->anchoredPosition();
    pos.x += d.x * scrollSensitivity * -1;
    pos.y -= d.y * scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate pulls it back.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentAnchoredPosition(pos);
    velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c || !viewport()) return;
    const float dt = Time::unscaledDeltaTime();
    // The speed measurement below divides by dt.
    if (dt <= 0) return;
    const Vec2 offset = CalculateOffset({0, 0});
    if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
        Vec2 pos = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float& p = axis == 0 ? pos.x : pos.y;
            const float o = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && o != 0) {
                // Spring back over about `elasticity` seconds.
                const float k = std::min(1.f, dt / std::max(0.01f, elasticity));
                p += o * k;
                v = 0;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second: at 0.25, half
                // remains after 0.5 seconds. Below 1 unit per second the glide ends.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            const Vec2 o = CalculateOffset(pos - c->anchoredPosition());
            pos += o;
            // Hitting an edge ends the glide on that axis only.
            if (o.x != 0) velocity_.x = 0;
            if (o.y != 0) velocity_.y = 0;
        }
        SetContentAnchoredPosition(pos);
    }
    if (dragging_ && inertia) {
        const Vec2 now = c->anchoredPosition();
        const Vec2 v = (now - prevPosition_) / dt;
        // Blends in the new speed by dt * 10, a fifth at dt 0.02, so one uneven frame doesn't
        // decide the glide.
        velocity_ = Vec2::Lerp(velocity_, v, dt * 10);
    }
    // Also updated when no drag runs, so the next drag's first speed doesn't include older
    // movement.
    prevPosition_ = c->anchoredPosition();
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* v = viewport();
    if (!v || !content()) return {0, 0};
    const Rect view = v->rect();
    const Rect b = ContentBoundsInViewport();
    auto axis = [&](float bmn, float bsz, float vmn, float vsz) {
        // Content that fits has no range to divide by, so the result is just 1 or 0.
        if (bsz <= vsz) return (vmn > bmn) ? 1.f : 0.f;
        // Hidden part before the view's minimum edge over all that is hidden: content -50..250 in
        // a view of 0..100 gives 50 / 200 = 0.25.
        return Clamp01((vmn - bmn) / (bsz - vsz));
    };
    return {axis(b.xMin(), b.width, view.xMin(), view.width), axis(b.yMin(), b.height, view.yMin(), view.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

// 0 aligns the minimum edges and 1 the maximum edges. With content 300 high and a view of 0..100,
// t = 1 wants the minimum at -200, so the content spans -200..100. Content that fits doesn't move.
void ScrollRect::SetVerticalNormalizedPosition(float t) {
    RectTransform* v = viewport();
    RectTransform* c = content();
    if (!v || !c) return;
    const Rect view = v->rect();
    const Rect b = ContentBoundsInViewport();
    const float hidden = b.height - view.height;
    if (hidden <= 0) return;
    const float wantMin = view.yMin() - Clamp01(t) * hidden;
    Vec2 pos = c->anchoredPosition();
    pos.y += wantMin - b.yMin();
    const bool h = horizontal, vert = vertical;
    // SetContentAnchoredPosition drops movement on disabled axes, so vertical is switched on for
    // this call, then both flags are restored.
    vertical = true;
    horizontal = false;
    SetContentAnchoredPosition(pos);
    horizontal = h;
    vertical = vert;
}

// The same calculation along x, with the flags swapped the other way; velocity_ is untouched, so a
// running glide continues from the new place.
void ScrollRect::SetHorizontalNormalizedPosition(float t) {
    RectTransform* v = viewport();
    RectTransform* c = content();
    if (!v || !c) return;
    const Rect view = v->rect();
    const Rect b = ContentBoundsInViewport();
    const float hidden = b.width - view.width;
    if (hidden <= 0) return;
    const float wantMin = view.xMin() - Clamp01(t) * hidden;
    Vec2 pos = c->anchoredPosition();
    pos.x += wantMin - b.xMin();
    const bool h = horizontal, vert = vertical;
    horizontal = true;
    vertical = false;
    SetContentAnchoredPosition(pos);
    horizontal = h;
    vertical = vert;
}

}  // namespace engine
