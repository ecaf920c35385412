#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

// An axis-aligned box in its object's space (offset and size in local units),
// tested in world space with the object's full transform.
class BoxCollider2D : public Component {
public:
    Vec2 offset{0, 0};
    Vec2 size{1, 1};
    bool isTrigger = false;
    // For rect objects: the box follows the rect each query when set.
    bool autoSizeToRect = false;

    Vec2 LocalSize() const;
    bool OverlapPoint(Vec2 world) const;
    // The world-space corners of the box.
    void GetWorldCorners(Vec3 corners[4]) const;
    Rect bounds() const;  // world-space AABB

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Fields& f);
};

class Physics2D {
public:
    static constexpr int kAllLayers = ~0;
    // The collider at a world point on the layers of the mask (bit i = layer i).
    // With several, the one added last (drawn on top) wins.
    static BoxCollider2D* OverlapPoint(Vec2 world, int layerMask = kAllLayers);
    static std::vector<BoxCollider2D*> OverlapPointAll(Vec2 world, int layerMask = kAllLayers);
    static int LayerMask(int layer) { return 1 << layer; }

    // Every enabled collider on an active object.
    static const std::vector<BoxCollider2D*>& All();
};

}  // namespace engine
