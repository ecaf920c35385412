/*
 * Keeps a list of the enabled box colliders and answers point queries against it. OnEnable and
 * OnDisable maintain the list; a query walks it from the newest entry back, and a box tests the
 * point in its own local space. LocalBox supplies the box for both hit tests and world corners, so
 * the two agree.
 */
#include "engine/physics2d/box_collider2d.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {
std::vector<BoxCollider2D*>& Colliders() {
    static std::vector<BoxCollider2D*> list;
    return list;
}
}  // namespace

void BoxCollider2D::Describe(Fields& f) {
    f.Field("offset", &BoxCollider2D::offset);
    f.Field("size", &BoxCollider2D::size);
    f.Field("isTrigger", &BoxCollider2D::isTrigger);
    f.Field("autoSizeToRect", &BoxCollider2D::autoSizeToRect);
}
ENGINE_COMPONENT(BoxCollider2D);

void BoxCollider2D::OnEnable() {
    auto& l = Colliders();
    // A second entry would report the collider twice. Enabling again after a disable moves it to
    // the end, which puts it first in queries.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void BoxCollider2D::OnDisable() { std::erase(Colliders(), this); }

Vec2 BoxCollider2D::LocalSize() const {
    if (autoSizeToRect)
        if (const RectTransform* rt = gameObject()->rectTransform()) return rt->rect().size();
    return size;
}

namespace {
// The box in local space: centred on offset, or on the rect's centre when it follows the rect.
Rect LocalBox(const BoxCollider2D& c) {
    // The offset still counts when the box follows the rect: offset (2, 0) and a 100 × 40 rect
    // centred on 0 give x from -48 to 52.
    Vec2 centre = c.offset;
    if (c.autoSizeToRect)
        if (const RectTransform* rt = c.gameObject()->rectTransform()) centre = centre + rt->rect().center();
    const Vec2 s = c.LocalSize();
    return {centre.x - s.x / 2, centre.y - s.y / 2, s.x, s.y};
}
}  // namespace

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    const Vec3 local = transform().InverseTransformPoint({world.x, world.y, 0});
    const Rect b = LocalBox(*this);
    return local.x >= b.xMin() && local.x <= b.xMax() && local.y >= b.yMin() && local.y <= b.yMax();
}

void BoxCollider2D::GetWorldCorners(Vec3 corners[4]) const {
    const Rect b = LocalBox(*this);
    const Affine2D m = transform().LocalToWorld();
    corners[0] = m.Apply({b.xMin(), b.yMin(), 0});
    corners[1] = m.Apply({b.xMin(), b.yMax(), 0});
    corners[2] = m.Apply({b.xMax(), b.yMax(), 0});
    corners[3] = m.Apply({b.xMax(), b.yMin(), 0});
}

Rect BoxCollider2D::bounds() const {
    Vec3 c[4];
    GetWorldCorners(c);
    // A rotated box gets a larger enclosing rect, so a point in bounds can still miss in
    // OverlapPoint.
    return Rect::Enclosing(c);
}

const std::vector<BoxCollider2D*>& Physics2D::All() { return Colliders(); }

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vec2 world, int layerMask) {
    std::vector<BoxCollider2D*> out;
    const auto& l = Colliders();
    for (auto it = l.rbegin(); it != l.rend(); ++it) {
        BoxCollider2D* c = *it;
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        const int layer = c->gameObject()->layer();
        // Layers outside 0 to 31 have no bit in the mask and would make the shift invalid; layer 3
        // tests bit value 8.
        if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) continue;
        if (c->OverlapPoint(world)) out.push_back(c);
    }
    return out;
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world, int layerMask) {
    auto all = OverlapPointAll(world, layerMask);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
