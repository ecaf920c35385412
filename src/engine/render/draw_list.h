#pragma once
#include <cstdint>
#include <memory>
#include <span>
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

// Solid triangles kept from frame to frame (a map's countries, their borders):
// built once in units of their own and drawn through a scale and an offset, so
// a view that pans or zooms rebuilds nothing, and a frame that shows the same
// mesh again costs its signature a few words. Immutable once made; its id
// stands for its contents.
class Mesh {
public:
    // A triangle list, 3 positions per triangle.
    explicit Mesh(std::vector<Vec2> triangles);
    // Filled polygons: triangles as 3 indices each into points.
    static std::shared_ptr<const Mesh> Fill(std::span<const Vec2> points, std::span<const std::uint32_t> triangles);
    // Outlines of closed loops (indices into points), `width` wide in the mesh's
    // units and centred on the line; each side runs on by half the width so the
    // corners close. Points closer than `minSegment` to the last one kept are
    // passed over (a border seen from afar needs no detail finer than itself).
    static std::shared_ptr<const Mesh> Outline(std::span<const Vec2> points,
                                               std::span<const std::vector<std::uint32_t>> rings, float width,
                                               float minSegment = 0);
    // The same for open lines (runs from their first point to their last):
    // the stretches of a border that a neighbour draws are left to it.
    static std::shared_ptr<const Mesh> Lines(std::span<const Vec2> points,
                                             std::span<const std::vector<std::uint32_t>> runs, float width,
                                             float minSegment = 0);
    // Both in one mesh.
    static std::shared_ptr<const Mesh> Joined(const Mesh& a, const Mesh& b);
    // A disc of `radius` (segments around) or, with inner > 0, a ring from inner to radius.
    static std::shared_ptr<const Mesh> Disc(Vec2 centre, float radius, float inner = 0, int segments = 24);

    const std::vector<Vec2>& vertices() const { return vertices_; }
    std::uint64_t id() const { return id_; }
    Rect bounds() const { return bounds_; }
    bool empty() const { return vertices_.empty(); }

private:
    std::vector<Vec2> vertices_;
    std::uint64_t id_;
    Rect bounds_;
};

// How a mesh reaches world space: world = mesh position * scale + offset.
struct MeshPlacement {
    Vec2 scale{1, 1};
    Vec2 offset;
    bool operator==(const MeshPlacement&) const = default;
};

struct DrawCommand {
    std::shared_ptr<Texture> texture;  // null: untextured (solid colour)
    std::vector<DrawVertex> vertices;  // triangles, 3 per
    bool clipped = false;
    Rect clip;  // world-space rectangle when clipped
    // A kept mesh instead of vertices: one colour, drawn through its placement.
    std::shared_ptr<const Mesh> mesh;
    MeshPlacement placement;
    Color meshColor;
};

class DrawList {
public:
    // A quad by its corners bl, tl, tr, br (world) and its uv rect.
    void Quad(const std::shared_ptr<Texture>& texture, const Vec3 corners[4], Rect uv, Color color);
    void Triangles(const std::shared_ptr<Texture>& texture, std::vector<DrawVertex> vertices);
    // Filled polygons in world space (3 indices into points per triangle), one colour.
    void Polygon(std::span<const Vec2> points, std::span<const std::uint32_t> triangles, Color color);
    // A kept mesh in one colour; nothing when it is empty or lies outside the clip.
    void DrawMesh(const std::shared_ptr<const Mesh>& mesh, MeshPlacement placement, Color color);
    // Clipping applies to commands added until PopClip; nested clips intersect.
    void PushClip(Rect worldRect);
    void PopClip();
    bool ClippedOut(Rect worldBounds) const;  // entirely outside the current clip

    const std::vector<DrawCommand>& commands() const { return commands_; }
    void Clear();
    size_t size() const { return commands_.size(); }

private:
    DrawCommand& Begin(const std::shared_ptr<Texture>& texture);
    DrawCommand& NewCommand();
    std::vector<DrawCommand> commands_;
    std::vector<Rect> clips_;
    // Vertex arrays of cleared commands, kept with their capacity: a frame much
    // like the last one allocates nothing.
    std::vector<std::vector<DrawVertex>> spare_;
};

}  // namespace engine
