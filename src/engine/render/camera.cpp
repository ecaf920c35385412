/*
 * Converts between window pixels, canvas units and world units for a fixed portrait view. Window
 * conversions go through Viewport. Canvas ones use constants alone, so the window size does not
 * affect them.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/application.h"

namespace engine {
namespace {
constexpr float kRefW = 1080, kRefH = 1920;
Color& Background() {
    static Color c{0.12f, 0.14f, 0.2f, 1};
    return c;
}
}  // namespace

Rect Camera::Viewport() {
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    // The smaller ratio keeps the whole canvas visible: 1920 × 1080 gives 0.5625, a 607.5 × 1080
    // viewport starting at x = 656.25.
    const float s = std::min(w / kRefW, h / kRefH);
    const float vw = kRefW * s, vh = kRefH * s;
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

float Camera::PixelsPerWorldUnit() { return Viewport().height / (2 * kOrthographicSize); }

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) {
    const Rect v = Viewport();
    const float ppu = PixelsPerWorldUnit();
    return {(screen.x - v.center().x) / ppu, (screen.y - v.center().y) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) {
    const Rect v = Viewport();
    const float ppu = PixelsPerWorldUnit();
    return {v.center().x + world.x * ppu, v.center().y + world.y * ppu};
}

Vec3 Camera::CanvasToWorld(Vec2 canvas) {
    // 1920 / 10 = 192 canvas units per world unit, so canvas (540, 960) is the world origin.
    const float k = kRefH / (2 * kOrthographicSize);
    return {(canvas.x - kRefW / 2) / k, (canvas.y - kRefH / 2) / k, 0};
}

Vec2 Camera::WorldToCanvas(Vec3 world) {
    const float k = kRefH / (2 * kOrthographicSize);
    return {world.x * k + kRefW / 2, world.y * k + kRefH / 2};
}

Color Camera::backgroundColor() { return Background(); }
void Camera::SetBackgroundColor(Color c) { Background() = c; }

}  // namespace engine
