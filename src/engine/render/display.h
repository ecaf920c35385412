#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/gfx/texture.h"

namespace engine {

class Renderer;

// The backends: "window" (SDL window, resizable, portrait, letterboxed, HiDPI),
// "software" (renders each frame off-screen, no display needed) and "null"
// (draws nothing). They register with the engine loop on start-up and share one
// draw path.
class Display {
public:
    // Registers the backends, the UI systems (input, animation, layout, render)
    // and the harness input driver. The app calls it before starting the loop;
    // calling it again does nothing.
    static bool Install();

    static const std::string& backend();  // "window", "software" or "null"
    static Renderer* renderer();          // null for the null backend

    // Renders the current frame (off-screen on the null backend) and writes a PNG.
    static Status CaptureScreenshot(const std::string& file);
    static std::shared_ptr<Texture> CaptureScreen();

    // A window point (mouse coordinates: points, y down) in screen pixels (y up). On a
    // HiDPI display the window has fewer points than its drawable has pixels.
    static Vec2 WindowPointToScreen(Vec2 point, Vec2 windowPoints, Vec2 screenPixels);

    // Whether the last frame drawn may have changed the picture at this world
    // point (it redrew there, or drew everything). A result worked out from what
    // is on screen there need not be worked out again while this stays false.
    static bool PictureChangedAt(Vec2 worldPoint);

    // Frames rendered since the backend started, and how many of them redrew
    // only the places that changed.
    static std::uint64_t framesRendered();
    static std::uint64_t framesRedrawnInPart();
};

}  // namespace engine
