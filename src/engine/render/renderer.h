#pragma once
#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/gfx/texture.h"
#include "engine/render/damage_tracker.h"
#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

// Draws DrawLists with an SDL renderer: a window's (hardware or software) or a
// software renderer on a surface. Textures are uploaded once and again only when
// their version changes.
class Renderer {
public:
    // A software renderer on an off-screen surface of the given size.
    static std::unique_ptr<Renderer> CreateSoftware(int width, int height);
    // The renderer of a window (accelerated unless software is asked for).
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, bool software);
    ~Renderer();

    int width() const;
    int height() const;
    // Keeps the surface in step with the window (or resizes the off-screen one).
    void Resize(int width, int height);

    void Clear(Color background);
    void Draw(const DrawList& list);
    void Present();  // windows only

    // Whether the picture stays in place between frames (the CPU renderers draw
    // into a surface of their own), so that a frame can redraw only what changed.
    bool KeepsPicture() const;
    // Redraws `areas` alone: each cleared, then every command that reaches into
    // it, clipped to it. False when a draw could not give the pixels a whole
    // frame gives there (a stretched picture that had to be cut); draw the frame
    // whole then.
    bool Redraw(const DrawList& list, Color background, const std::vector<PixelRect>& areas);
    // Shows the given areas of the window (after Redraw).
    void Present(const std::vector<PixelRect>& areas);
    // What was drawn since Clear, bottom-left origin.
    std::shared_ptr<Texture> ReadPixels();
    Status WritePNG(const std::string& file);

    // Textures uploaded and still cached (for tests).
    size_t CachedTextures() const;
    std::uint64_t Uploads() const;
    SDL_Renderer* sdl() const;

    struct Impl;

private:
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Collects the frame: every root canvas by sorting order, its graphics in
// hierarchy order with clipping and canvas-group alpha, then particles.
void BuildFrame(DrawList& out);

}  // namespace engine
