#pragma once
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class RectTransform;

// A 2D affine placement (rotation about z, scale, translation) with z carried along.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;  // x' = a*x + c*y + tx ; y' = b*x + d*y + ty
    float tx = 0, ty = 0, tz = 0;
    float sz = 1;

    static Affine2D TRS(Vec3 t, float degrees, Vec3 s);
    Affine2D operator*(const Affine2D& o) const;  // this after o
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Affine2D Inverse() const;
};

// Where an object sits relative to its parent. Every GameObject owns exactly one;
// rect objects own a RectTransform instead. Plain data and math: nothing virtual.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;
    bool isRect() const { return isRect_; }
    RectTransform* asRect();
    const RectTransform* asRect() const;
    // Direct child or path below this transform ("A/B", "[i]" picks among same-named).
    Transform* Find(std::string_view path) const;

    // For a RectTransform the x/y of localPosition follow from anchors and
    // anchoredPosition; setting it moves anchoredPosition to match.
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return {0, 0, rotationZ_}; }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(e.z); }
    float localRotation() const { return rotationZ_; }  // degrees about z
    void SetLocalRotation(float degrees);

    // World space (the root's parent space).
    Vec3 position() const { return LocalToWorld().Apply({0, 0, 0}); }
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float rotation() const;  // world rotation in degrees

    Affine2D LocalMatrix() const { return Affine2D::TRS(localPosition(), rotationZ_, localScale_); }
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().Apply(world); }

    // The engine copies placement between transforms of the same kind (Instantiate).
    void CopyFrom(const Transform& other);

protected:
    Transform(GameObject* owner, bool rect) : owner_(owner), isRect_(rect) {}
    void RootPlacementChanged();

    GameObject* owner_;
    bool isRect_ = false;
    Vec3 localPosition_{0, 0, 0};  // for rect transforms only z is used
    Vec3 localScale_{1, 1, 1};
    float rotationZ_ = 0;
};

// A rectangle placed by anchors (fractions of the parent's rect), a pivot (fraction of
// its own rect) and an offset. rect() is relative to the pivot, y up. A rect object
// without a rect parent uses sizeDelta as its size.
class RectTransform : public Transform {
public:
    explicit RectTransform(GameObject* owner) : Transform(owner, true) {}

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Each setter that changes something marks the tree for the layout pass.
    void SetAnchorMin(Vec2 v) { Put(anchorMin_, v); }
    void SetAnchorMax(Vec2 v) { Put(anchorMax_, v); }
    void SetAnchors(Vec2 mn, Vec2 mx) {
        Put(anchorMin_, mn);
        Put(anchorMax_, mx);
    }
    void SetPivot(Vec2 v) { Put(pivot_, v); }
    // Nothing in the layout reads positions, only sizes: a move marks the tree only
    // where a layout group places the object.
    void SetAnchoredPosition(Vec2 v) {
        if (anchoredPosition_ == v) return;
        anchoredPosition_ = v;
        PositionChanged();
    }
    void SetSizeDelta(Vec2 v) { Put(sizeDelta_, v); }

    // Edges relative to the anchors: offsetMin is the bottom-left corner's offset
    // from anchorMin, offsetMax the top-right's from anchorMax.
    Vec2 offsetMin() const { return anchoredPosition_ - Vec2::Scale(sizeDelta_, pivot_); }
    Vec2 offsetMax() const { return anchoredPosition_ + Vec2::Scale(sizeDelta_, Vec2{1, 1} - pivot_); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Size along one axis, keeping the anchors (adjusts sizeDelta).
    void SetSizeWithCurrentAnchors(int axis, float size);

    Rect rect() const;  // local rect, relative to the pivot
    Vec2 size() const { return rect().size(); }
    // bottom-left, top-left, top-right, bottom-right in world space.
    void GetWorldCorners(Vec3 corners[4]) const;
    void GetLocalCorners(Vec3 corners[4]) const;
    Rect WorldRect() const;  // axis-aligned bounds of the world corners

    RectTransform* parentRect() const;
    // localPosition x/y as placed by the anchors.
    Vec2 AnchoredLocalPosition() const;
    void CopyRectFrom(const RectTransform& other);  // the rect part only

private:
    void Put(Vec2& field, Vec2 v) {
        if (field == v) return;
        field = v;
        LayoutChanged();
    }
    void LayoutChanged();
    void PositionChanged();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
