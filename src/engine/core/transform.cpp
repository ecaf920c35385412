/*
 * Works out placement on demand: world queries rebuild the local matrices and walk up the owners'
 * parents, with nothing cached. Rect objects get their x/y and size from anchors, pivot and the
 * parent's rect, so those queries recurse upwards as well. Setters compare before writing and mark
 * the owner's layout dirty only where a change can matter to it.
 */
#include "engine/core/transform.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"

namespace engine {

// Scales first, then rotates, then translates. (a, b) is where the x axis lands and (c, d) the y
// axis: 90 degrees with scale (2, 3) gives about a=0, b=2, c=-3, d=0, so (1, 0) goes to (0, 2).
Affine2D Affine2D::TRS(Vec3 t, float degrees, Vec3 s) {
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(r), sn = std::sin(r);
    Affine2D m;
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = t.x;
    m.ty = t.y;
    m.tz = t.z;
    m.sz = s.z;
    return m;
}

Affine2D Affine2D::operator*(const Affine2D& o) const {
    Affine2D m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    // The inner offset passes through the outer scale and rotation before the outer offset is
    // added: an outer scale of 2 at x 10 puts an inner x of 5 at 20.
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    m.sz = sz * o.sz;
    m.tz = sz * o.tz + tz;
    return m;
}

Affine2D Affine2D::Inverse() const {
    Affine2D m;
    const float det = a * d - b * c;
    if (det == 0 || sz == 0) return m;  // a collapsed scale has no inverse; identity is the least surprising
    const float inv = 1.f / det;
    m.a = d * inv;
    m.b = -b * inv;
    m.c = -c * inv;
    m.d = a * inv;
    // Uses the inverted a to d, so those must be set first. With scale 2 and tx 10, m.a is 0.5 and
    // m.tx is -5, which takes 20 back to 5.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    m.sz = 1.f / sz;
    m.tz = -tz / sz;
    return m;
}

// The hierarchy lives in the GameObjects; asking the owner each time means there is no second
// parent link to keep in step.
Transform* Transform::parent() const {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? &p->transform() : nullptr;
}

// isRect_ serves as the type tag for the downcast, since without virtual functions dynamic_cast is
// not available.
RectTransform* Transform::asRect() { return isRect_ ? static_cast<RectTransform*>(this) : nullptr; }
const RectTransform* Transform::asRect() const { return isRect_ ? static_cast<const RectTransform*>(this) : nullptr; }

Transform* Transform::Find(std::string_view path) const {
    GameObject* o = owner_ ? owner_->Find(path) : nullptr;
    return o ? &o->transform() : nullptr;
}

Vec3 Transform::localPosition() const {
    if (isRect_) {
        Vec2 p = static_cast<const RectTransform*>(this)->AnchoredLocalPosition();
        return {p.x, p.y, localPosition_.z};
    }
    return localPosition_;
}

void Transform::SetLocalScale(Vec3 s) {
    if (localScale_ == s) return;
    localScale_ = s;
    RootPlacementChanged();
}

void Transform::SetLocalRotation(float degrees) {
    if (rotationZ_ == degrees) return;
    rotationZ_ = degrees;
    RootPlacementChanged();
}

void Transform::RootPlacementChanged() {
    // The layout pass puts a root canvas back at camera scale; other objects' scale
    // and rotation are not the layout's business.
    if (isRect_ && !owner_->parent()) owner_->MarkLayoutDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    if (isRect_) {
        auto* rt = static_cast<RectTransform*>(this);
        Vec2 now = rt->AnchoredLocalPosition();
        // Shifts by the difference instead of inverting the anchor formula: if the object sits at
        // x 50 with anchoredPosition 10, asking for 70 adds 20 and stores 30. The setter also
        // takes care of marking the layout.
        rt->SetAnchoredPosition(rt->anchoredPosition() + (p.xy() - now));
        localPosition_.z = p.z;
        return;
    }
    localPosition_ = p;
}

Affine2D Transform::LocalToWorld() const {
    Affine2D m = LocalMatrix();
    // Each ancestor multiplies from the left, so the object's own matrix applies first and the
    // root's last.
    for (const Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    // Under a parent chain with a collapsed scale the inverse is the identity, so the world point
    // is then used as the local one.
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Vec3 Transform::lossyScale() const {
    Affine2D m = LocalToWorld();
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    // Dividing the determinant by sx keeps the sign of a mirror, but reports it on y: a scale of
    // (-2, 3) comes out as (2, -3).
    const float sy = sx == 0 ? 0 : (m.a * m.d - m.b * m.c) / sx;
    return {sx, sy, m.sz};
}

float Transform::rotation() const {
    float r = rotationZ_;
    // The sum is not wrapped: 270 under a parent at 180 gives 450.
    for (const Transform* p = parent(); p; p = p->parent()) r += p->rotationZ_;
    return r;
}

void Transform::CopyFrom(const Transform& other) {
    // These fields are written directly and mark no layout; only the rect part below goes through
    // Put.
    localPosition_ = other.localPosition_;
    localScale_ = other.localScale_;
    rotationZ_ = other.rotationZ_;
    if (isRect_ && other.isRect_) static_cast<RectTransform*>(this)->CopyRectFrom(static_cast<const RectTransform&>(other));
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = parent();
    return p ? p->asRect() : nullptr;
}

Rect RectTransform::rect() const {
    Vec2 size = sizeDelta_;
    // The anchors' span adds a share of the parent's size: sizeDelta 20 with anchors 0.25 to 0.75
    // in a parent 200 wide gives 20 + 100 = 120.
    if (const RectTransform* p = parentRect()) size = size + Vec2::Scale(p->rect().size(), anchorMax_ - anchorMin_);
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchoredLocalPosition() const {
    const RectTransform* p = parentRect();
    if (!p) return anchoredPosition_;
    const Rect pr = p->rect();
    // The anchor reference point: between the two anchors, weighted by the pivot.
    const Vec2 anchorRef = anchorMin_ + Vec2::Scale(anchorMax_ - anchorMin_, pivot_);
    // The parent's rect is relative to its own pivot, hence the min(). In a parent 200 wide with a
    // centred pivot, anchors at 0 and anchoredPosition 30 give -100 + 0 + 30 = -70.
    return pr.min() + Vec2::Scale(pr.size(), anchorRef) + anchoredPosition_;
}

void RectTransform::LayoutChanged() { owner_->MarkLayoutDirty(); }

void RectTransform::PositionChanged() {
    const GameObject* parent = owner_->parent();
    if (!parent) {
        owner_->MarkLayoutDirty();  // a root canvas puts itself back in place
        return;
    }
    for (const Component* c : parent->components())
        if (c->IsAlive() && c->PlacesChildren()) {
            owner_->MarkLayoutDirty();
            return;
        }
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Taken before either Put, because offsetMin() reads both fields they change.
    const Vec2 d = v - offsetMin();
    Put(sizeDelta_, sizeDelta_ - d);
    // Keeps the opposite edge still. With size 100, pivot 0.5 and position 0, moving offsetMin
    // from -50 to -30 gives size 80 and position 10, so offsetMax stays 50.
    Put(anchoredPosition_, anchoredPosition_ + Vec2::Scale(d, Vec2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 d = v - offsetMax();
    Put(sizeDelta_, sizeDelta_ + d);
    Put(anchoredPosition_, anchoredPosition_ + Vec2::Scale(d, pivot_));
}

// Solves rect() for sizeDelta: a size of 120 in a parent 200 wide with anchors 0.25 to 0.75 stores
// 20. Without a rect parent the size is stored as it is. An axis other than 0 means y.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vec2 parentSize{0, 0};
    if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
    Vec2 sd = sizeDelta_;
    if (axis == 0) {
        sd.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        sd.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    Put(sizeDelta_, sd);
}

void RectTransform::GetLocalCorners(Vec3 corners[4]) const {
    const Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    GetLocalCorners(corners);
    const Affine2D m = LocalToWorld();
    for (int i = 0; i < 4; ++i) corners[i] = m.Apply(corners[i]);
}

Rect RectTransform::WorldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    return Rect::Enclosing(c);
}

// Put marks the layout for each field that differs, so copying equal values marks nothing. Here a
// changed anchoredPosition marks it too, whatever the parent, unlike in SetAnchoredPosition.
void RectTransform::CopyRectFrom(const RectTransform& other) {
    Put(anchorMin_, other.anchorMin_);
    Put(anchorMax_, other.anchorMax_);
    Put(pivot_, other.pivot_);
    Put(anchoredPosition_, other.anchoredPosition_);
    Put(sizeDelta_, other.sizeDelta_);
}

}  // namespace engine
