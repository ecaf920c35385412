#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {
namespace {
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}
}  // namespace

DrawCommand& DrawList::Begin(const std::shared_ptr<Texture>& texture) {
    const bool clipped = !clips_.empty();
    const Rect clip = clipped ? clips_.back() : Rect{};
    // Consecutive draws of one texture under one clip go into one command.
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip)) return last;
    }
    DrawCommand& c = commands_.emplace_back();
    c.texture = texture;
    c.clipped = clipped;
    c.clip = clip;
    return c;
}

void DrawList::Quad(const std::shared_ptr<Texture>& texture, const Vec3 q[4], Rect uv, Color color) {
    DrawCommand& c = Begin(texture);
    const DrawVertex bl{q[0].xy(), {uv.xMin(), uv.yMin()}, color};
    const DrawVertex tl{q[1].xy(), {uv.xMin(), uv.yMax()}, color};
    const DrawVertex tr{q[2].xy(), {uv.xMax(), uv.yMax()}, color};
    const DrawVertex br{q[3].xy(), {uv.xMax(), uv.yMin()}, color};
    c.vertices.insert(c.vertices.end(), {bl, tl, tr, bl, tr, br});
}

void DrawList::Triangles(const std::shared_ptr<Texture>& texture, std::vector<DrawVertex> vertices) {
    DrawCommand& c = Begin(texture);
    c.vertices.insert(c.vertices.end(), vertices.begin(), vertices.end());
}

void DrawList::PushClip(Rect worldRect) {
    clips_.push_back(clips_.empty() ? worldRect : Intersect(clips_.back(), worldRect));
}

void DrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

bool DrawList::ClippedOut(Rect b) const { return !clips_.empty() && !clips_.back().Overlaps(b); }

void DrawList::Clear() {
    commands_.clear();
    clips_.clear();
}

}  // namespace engine
