/*
 * Builds the triangles that reach the renderer, as kept meshes and as a frame's ordered list of
 * commands. Mesh factories turn indexed points, lines and circles into flat triangle lists, and
 * the constructor trims, measures and numbers them. Quads, loose triangles and polygons go through
 * Begin, which extends the last command when its state matches, while a mesh gets a command of its
 * own. The top of the clip stack is stamped on commands as they are made, so a clip must be pushed
 * before the draws it limits. Clear ends the cycle and hands vertex arrays back to NewCommand.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}
// The counter is atomic, so meshes built on different threads still get different ids.
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh(std::vector<Vec2> triangles) : vertices_(std::move(triangles)), id_(NextMeshId()) {
    // Integer division drops an unfinished last triangle: 7 positions become 6.
    vertices_.resize(vertices_.size() / 3 * 3);
    if (vertices_.empty()) return;
    float x0 = vertices_[0].x, y0 = vertices_[0].y, x1 = x0, y1 = y0;
    for (const Vec2& v : vertices_) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    bounds_ = Rect::MinMax(x0, y0, x1, y1);
}

std::shared_ptr<const Mesh> Mesh::Fill(std::span<const Vec2> points, std::span<const std::uint32_t> triangles) {
    std::vector<Vec2> out;
    out.reserve(triangles.size());
    // Written as i + 3 <= size because size - 3 would wrap round for a list shorter than 3.
    for (std::size_t i = 0; i + 3 <= triangles.size(); i += 3) {
        // A triangle naming a point that is not there is left out whole.
        if (triangles[i] >= points.size() || triangles[i + 1] >= points.size() || triangles[i + 2] >= points.size())
            continue;
        out.insert(out.end(), {points[triangles[i]], points[triangles[i + 1]], points[triangles[i + 2]]});
    }
    return std::make_shared<const Mesh>(std::move(out));
}

namespace {

// A quad per segment of the lines, each side run on by half the width.
std::shared_ptr<const Mesh> Stroked(std::span<const Vec2> points, std::span<const std::vector<std::uint32_t>> lines,
                                    float width, float minSegment, bool closed) {
    std::vector<Vec2> out;
    const float half = width * 0.5f;
    std::vector<Vec2> kept;
    for (const auto& line : lines) {
        if (line.size() < 2 || half <= 0) continue;
        kept.clear();
        for (const std::uint32_t index : line) {
            if (index >= points.size()) continue;
            const Vec2 p = points[index];
            // Distance is measured from the last point kept, so short steps add up: with
            // minSegment 1, points at x = 0, 0.4, 0.8 and 1.2 leave 0 and 1.2.
            if (kept.empty() || Vec2::Distance(p, kept.back()) >= minSegment) kept.push_back(p);
        }
        // In the open case kept.back() is read only when the line's last index is valid, and a
        // valid index means at least one point was kept.
        if (closed) {
            // The loop closes on its first point; a last one hard by it goes.
            while (kept.size() > 2 && Vec2::Distance(kept.back(), kept.front()) < minSegment) kept.pop_back();
        } else if (line.back() < points.size() && !(kept.back() == points[line.back()])) {
            // An open line still ends where it ends.
            if (kept.size() > 1) kept.back() = points[line.back()];
            else kept.push_back(points[line.back()]);
        }
        const std::size_t n = kept.size();
        if (n < 2) continue;
        // A closed loop has n segments, the last wrapping to point 0; an open line has n - 1.
        for (std::size_t i = 0; i < (closed ? n : n - 1); ++i) {
            const Vec2 a = kept[i], b = kept[(i + 1) % n];
            // Equal neighbours get this far when minSegment is 0; they have no direction, and the
            // division by len below needs one.
            if (a == b) continue;
            const Vec2 d = b - a;
            const float len = d.Length();
            if (len <= 0) continue;
            // From (0,0) to (10,0) at width 2, half is 1, along (1,0) and across (0,1), so the
            // quad spans x -1..11 and y -1..1.
            const Vec2 along = d * (half / len);
            const Vec2 across{-along.y, along.x};
            const Vec2 s = a - along, e = b + along;
            const Vec2 p0 = s + across, p1 = s - across, p2 = e - across, p3 = e + across;
            out.insert(out.end(), {p0, p1, p2, p0, p2, p3});
        }
    }
    return std::make_shared<const Mesh>(std::move(out));
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Outline(std::span<const Vec2> points, std::span<const std::vector<std::uint32_t>> rings,
                                          float width, float minSegment) {
    return Stroked(points, rings, width, minSegment, true);
}

std::shared_ptr<const Mesh> Mesh::Lines(std::span<const Vec2> points, std::span<const std::vector<std::uint32_t>> runs,
                                        float width, float minSegment) {
    return Stroked(points, runs, width, minSegment, false);
}

std::shared_ptr<const Mesh> Mesh::Joined(const Mesh& a, const Mesh& b) {
    std::vector<Vec2> all(a.vertices());
    all.insert(all.end(), b.vertices().begin(), b.vertices().end());
    return std::make_shared<const Mesh>(std::move(all));
}

std::shared_ptr<const Mesh> Mesh::Disc(Vec2 c, float radius, float inner, int segments) {
    segments = std::max(segments, 3);
    std::vector<Vec2> out;
    auto at = [&](float r, int i) {
        // The modulo brings the last step back to angle 0 exactly, so the end meets the start
        // without a rounding gap.
        const float a = 6.2831853f * static_cast<float>(i % segments) / static_cast<float>(segments);
        return Vec2{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    };
    for (int i = 0; i < segments; ++i) {
        if (inner > 0) {
            const Vec2 o0 = at(radius, i), o1 = at(radius, i + 1), i0 = at(inner, i), i1 = at(inner, i + 1);
            out.insert(out.end(), {o0, o1, i1, o0, i1, i0});
        } else {
            out.insert(out.end(), {c, at(radius, i), at(radius, i + 1)});
        }
    }
    return std::make_shared<const Mesh>(std::move(out));
}

// The reference points into commands_, so it holds only until another command is added.
DrawCommand& DrawList::Begin(const std::shared_ptr<Texture>& texture) {
    const bool clipped = !clips_.empty();
    const Rect clip = clipped ? clips_.back() : Rect{};
    // Consecutive draws of one texture under one clip go into one command.
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        // Only the last command is tried, since joining an earlier one would change the stacking.
        // Mesh commands also have a null texture, so they are ruled out by name.
        if (!last.mesh && last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip))
            return last;
    }
    DrawCommand& c = NewCommand();
    c.texture = texture;
    c.clipped = clipped;
    c.clip = clip;
    return c;
}

// Renderer's AsRect recognises rectangles by this exact vertex order; another order would send
// them down the triangle path.
void DrawList::Quad(const std::shared_ptr<Texture>& texture, const Vec3 q[4], Rect uv, Color color) {
    DrawCommand& c = Begin(texture);
    const DrawVertex bl{q[0].xy(), {uv.xMin(), uv.yMin()}, color};
    const DrawVertex tl{q[1].xy(), {uv.xMin(), uv.yMax()}, color};
    const DrawVertex tr{q[2].xy(), {uv.xMax(), uv.yMax()}, color};
    const DrawVertex br{q[3].xy(), {uv.xMax(), uv.yMin()}, color};
    c.vertices.insert(c.vertices.end(), {bl, tl, tr, bl, tr, br});
}

// The count must be a multiple of 3: a later draw may join this command, and a leftover vertex
// would shift its triangles.
void DrawList::Triangles(const std::shared_ptr<Texture>& texture, std::vector<DrawVertex> vertices) {
    DrawCommand& c = Begin(texture);
    c.vertices.insert(c.vertices.end(), vertices.begin(), vertices.end());
}

void DrawList::Polygon(std::span<const Vec2> points, std::span<const std::uint32_t> triangles, Color color) {
    DrawCommand& c = Begin(nullptr);
    for (std::size_t i = 0; i + 3 <= triangles.size(); i += 3) {
        if (triangles[i] >= points.size() || triangles[i + 1] >= points.size() || triangles[i + 2] >= points.size())
            continue;
        for (int k = 0; k < 3; ++k) c.vertices.push_back({points[triangles[i + k]], {0, 0}, color});
    }
}

void DrawList::DrawMesh(const std::shared_ptr<const Mesh>& mesh, MeshPlacement placement, Color color) {
    if (!mesh || mesh->empty() || color.a <= 0) return;
    const Rect b = mesh->bounds();
    const Vec2 p0 = Vec2::Scale(b.min(), placement.scale) + placement.offset;
    const Vec2 p1 = Vec2::Scale(b.max(), placement.scale) + placement.offset;
    // A negative scale swaps the corners: x 1..3 at scale -2 and offset 10 gives 8 and 4, sorted
    // here to 4..8.
    const Rect world = Rect::MinMax(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y));
    if (ClippedOut(world)) return;
    DrawCommand& c = NewCommand();
    c.clipped = !clips_.empty();
    if (c.clipped) c.clip = clips_.back();
    c.mesh = mesh;
    c.placement = placement;
    c.meshColor = color;
}

void DrawList::PushClip(Rect worldRect) {
    // Storing the intersection lets the top entry alone stand for all open clips, and popping
    // restores the outer one.
    clips_.push_back(clips_.empty() ? worldRect : Intersect(clips_.back(), worldRect));
}

void DrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

bool DrawList::ClippedOut(Rect b) const { return !clips_.empty() && !clips_.back().Overlaps(b); }

DrawCommand& DrawList::NewCommand() {
    DrawCommand& c = commands_.emplace_back();
    if (!spare_.empty()) {
        c.vertices = std::move(spare_.back());
        spare_.pop_back();
    }
    return c;
}

void DrawList::Clear() {
    for (DrawCommand& c : commands_) {
        if (c.vertices.capacity() == 0) continue;
        c.vertices.clear();
        // Arrays are moved out before commands_ is cleared, which would otherwise free them. They
        // go in empty, so NewCommand can hand them out as they are.
        spare_.push_back(std::move(c.vertices));
    }
    commands_.clear();
    clips_.clear();
}

}  // namespace engine
