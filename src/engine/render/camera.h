#pragma once
#include "engine/core/math.h"

namespace engine {

// The one orthographic camera: 10 world units span the letterboxed screen's
// height (size 5), centred on the world origin. Screen positions are window pixels
// with the origin at the bottom-left.
class Camera {
public:
    static constexpr float kOrthographicSize = 5;

    // The letterboxed viewport in window pixels (where the 1080 × 1920 canvas shows).
    static Rect Viewport();
    static float PixelsPerWorldUnit();

    static Vec3 ScreenToWorldPoint(Vec2 screen);
    static Vec2 WorldToScreenPoint(Vec3 world);
    // Canvas units (reference screen, origin bottom-left) <-> world.
    static Vec3 CanvasToWorld(Vec2 canvas);
    static Vec2 WorldToCanvas(Vec3 world);
    static Color backgroundColor();
    static void SetBackgroundColor(Color c);
};

}  // namespace engine
