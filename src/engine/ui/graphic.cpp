/*
 * Holds the one draw style shared by all graphics and the default hit test against a graphic's
 * rect.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

DrawStyle& DrawStyle::Current() {
    static DrawStyle style;
    return style;
}

void Graphic::DescribeGraphic(Fields& f) {
    f.Field("color", &Graphic::color_);
    f.Field("raycastTarget", &Graphic::raycastTarget_);
}

bool Graphic::Raycast(Vec2 world) const {
    const RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return false;
    // The point is brought into the rect's own space, so one comparison also serves moved, scaled
    // or rotated objects.
    const Vec3 local = rt->InverseTransformPoint({world.x, world.y, 0});
    const Rect r = rt->rect();
    // Inclusive edges: a tap exactly on the border still counts.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

}  // namespace engine
