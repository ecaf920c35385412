#pragma once
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/gfx/texture.h"

namespace engine {

// One textured, tinted triangle list in world space: what every backend draws.
// uv is in [0, 1] with v up (0 = bottom row of the texture).
struct DrawVertex {
    Vec2 position;  // world units
    Vec2 uv;
    Color color;
};

struct DrawCommand {
    std::shared_ptr<Texture> texture;  // null: untextured (solid colour)
    std::vector<DrawVertex> vertices;  // triangles, 3 per
    bool clipped = false;
    Rect clip;  // world-space rectangle when clipped
};

class DrawList {
public:
    // A quad by its corners bl, tl, tr, br (world) and its uv rect.
    void Quad(const std::shared_ptr<Texture>& texture, const Vec3 corners[4], Rect uv, Color color);
    void Triangles(const std::shared_ptr<Texture>& texture, std::vector<DrawVertex> vertices);
    // Clipping applies to commands added until PopClip; nested clips intersect.
    void PushClip(Rect worldRect);
    void PopClip();
    bool ClippedOut(Rect worldBounds) const;  // entirely outside the current clip

    const std::vector<DrawCommand>& commands() const { return commands_; }
    void Clear();
    size_t size() const { return commands_.size(); }

private:
    DrawCommand& Begin(const std::shared_ptr<Texture>& texture);
    std::vector<DrawCommand> commands_;
    std::vector<Rect> clips_;
};

}  // namespace engine
