#include "engine/render/damage_tracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// A word-at-a-time hash: the frame's vertices are hashed every frame, so this
// must cost far less than drawing them.
struct Hasher {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    void Word(std::uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t v;
            std::memcpy(&v, p + i, 8);
            Word(v);
        }
        std::uint64_t tail = 0;
        if (n > i) std::memcpy(&tail, p + i, n - i);  // an empty list has no data at all
        Word(tail ^ n);
    }
};

std::uint64_t HashOf(const DrawCommand& c) {
    Hasher h;
    h.Word(c.texture ? c.texture->id() : 0);
    h.Word(c.texture ? c.texture->version() : 0);
    h.Word(c.clipped);
    if (c.clipped) h.Bytes(&c.clip, sizeof c.clip);
    h.Bytes(c.vertices.data(), c.vertices.size() * sizeof(DrawVertex));
    if (c.mesh) {
        h.Word(c.mesh->id());
        h.Bytes(&c.placement, sizeof c.placement);
        h.Bytes(&c.meshColor, sizeof c.meshColor);
    }
    return h.h;
}

// Screen x and y of a world point under `key`, as the renderer maps it.
struct ScreenMap {
    float ppu, cx, cy, h;
    explicit ScreenMap(const FrameKey& key)
        : ppu(key.pixelsPerUnit), cx(key.viewport.center().x), cy(key.viewport.center().y),
          h(static_cast<float>(key.height)) {}
    float X(float x) const { return cx + x * ppu; }
    float Y(float y) const { return h - (cy + y * ppu); }
};

// A single axis-aligned quad (bl, tl, tr, bl, tr, br, as DrawList::Quad makes
// it) of one opaque colour: its edges on screen and its look. Whichever way the
// renderer takes it (a fill, a copy, two triangles), the pixels well inside get
// that one colour, so a moved edge changes only the pixels near its path.
bool SolidPart(const DrawCommand& c, const FrameKey& key, float edges[4], std::uint64_t& look) {
    const auto& v = c.vertices;
    if (c.mesh || v.size() != 6) return false;
    if (c.texture && !c.texture->IsOneOpaqueColour()) return false;
    const Color32 col = ToColor32(v[0].color);
    if (col.a != 255) return false;
    for (int i = 1; i < 6; ++i)
        if (!(ToColor32(v[i].color) == col)) return false;
    auto same = [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; };
    const Vec2 bl = v[0].position, tl = v[1].position, tr = v[2].position, br = v[5].position;
    if (!same(v[3].position, bl) || !same(v[4].position, tr) || bl.x != tl.x || tr.x != br.x || tl.y != tr.y ||
        bl.y != br.y || !(tr.x > tl.x) || !(tl.y > bl.y))
        return false;
    const ScreenMap m(key);
    edges[0] = m.X(tl.x), edges[1] = m.Y(tl.y), edges[2] = m.X(tr.x), edges[3] = m.Y(bl.y);
    Hasher h;
    h.Word(c.texture ? c.texture->id() : 0);
    h.Word(c.texture ? c.texture->version() : 0);
    h.Word(c.clipped);
    if (c.clipped) h.Bytes(&c.clip, sizeof c.clip);
    h.Bytes(&col, sizeof col);
    look = h.h;
    return true;
}

}  // namespace

PixelRect PixelRect::Union(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? PixelRect{} : r;
}

PixelRect DamageTracker::Bounds(const DrawCommand& c, const FrameKey& key) {
    // The same mapping and rounding as the renderer's, so a clip here is its clip.
    const ScreenMap m(key);
    const float h = m.h;
    auto sx = [&](float x) { return m.X(x); };
    auto sy = [&](float y) { return m.Y(y); };
    const int vx = static_cast<int>(std::lround(key.viewport.x));
    const int vy = static_cast<int>(std::lround(h - key.viewport.yMax()));
    PixelRect limit{vx, vy, vx + static_cast<int>(std::lround(key.viewport.width)),
                    vy + static_cast<int>(std::lround(key.viewport.height))};
    if (c.clipped) {
        const float ax = sx(c.clip.xMin()), ay = sy(c.clip.yMin()), bx = sx(c.clip.xMax()), by = sy(c.clip.yMax());
        const int x = static_cast<int>(std::lround(ax)), y = static_cast<int>(std::lround(by));
        limit = limit.Intersect({x, y, x + static_cast<int>(std::lround(bx - ax)), y + static_cast<int>(std::lround(ay - by))});
    }
    float x0, y0, x1, y1;
    if (c.mesh) {
        const Rect b = c.mesh->bounds();
        const float px0 = b.xMin() * c.placement.scale.x + c.placement.offset.x;
        const float px1 = b.xMax() * c.placement.scale.x + c.placement.offset.x;
        const float py0 = b.yMin() * c.placement.scale.y + c.placement.offset.y;
        const float py1 = b.yMax() * c.placement.scale.y + c.placement.offset.y;
        x0 = std::min(px0, px1), x1 = std::max(px0, px1), y0 = std::min(py0, py1), y1 = std::max(py0, py1);
    } else {
        if (c.vertices.empty()) return {};
        x0 = x1 = c.vertices[0].position.x;
        y0 = y1 = c.vertices[0].position.y;
        for (const DrawVertex& v : c.vertices) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
    }
    // A pixel of slack on each side for the rasteriser's rounding.
    const PixelRect r{static_cast<int>(std::floor(sx(x0))) - 1, static_cast<int>(std::floor(sy(y1))) - 1,
                      static_cast<int>(std::ceil(sx(x1))) + 1, static_cast<int>(std::ceil(sy(y0))) + 1};
    return r.Intersect(limit);
}

void DamageTracker::Add(const PixelRect& r) {
    if (r.empty()) return;
    frame_.rects.push_back(r);
}

void DamageTracker::AddDifference(const Footprint& a, const Footprint& b) {
    const float* p = a.edges;
    const float* q = b.edges;
    // Apart, they share no pixels.
    if (std::max(p[0], q[0]) >= std::min(p[2], q[2]) || std::max(p[1], q[1]) >= std::min(p[3], q[3])) {
        Add(a.bounds);
        Add(b.bounds);
        return;
    }
    // Each moved edge sweeps a band across the whole span of both, a pixel
    // wider on each side for whichever rounding the rasteriser uses.
    const PixelRect all = a.bounds.Union(b.bounds);
    const int sx0 = static_cast<int>(std::floor(std::min(p[0], q[0]))) - 1;
    const int sy0 = static_cast<int>(std::floor(std::min(p[1], q[1]))) - 1;
    const int sx1 = static_cast<int>(std::ceil(std::max(p[2], q[2]))) + 1;
    const int sy1 = static_cast<int>(std::ceil(std::max(p[3], q[3]))) + 1;
    for (int e = 0; e < 4; ++e) {
        if (p[e] == q[e]) continue;
        const int lo = static_cast<int>(std::floor(std::min(p[e], q[e]))) - 1;
        const int hi = static_cast<int>(std::ceil(std::max(p[e], q[e]))) + 1;
        const PixelRect band = e % 2 == 0 ? PixelRect{lo, sy0, hi, sy1} : PixelRect{sx0, lo, sx1, hi};
        Add(band.Intersect(all));
    }
}

const DamageTracker::Frame& DamageTracker::Update(const DrawList& list, const FrameKey& key) {
    const auto& cmds = list.commands();
    next_.clear();
    Hasher whole;
    whole.Bytes(&key, sizeof key);
    for (const DrawCommand& c : cmds) {
        if (c.vertices.empty() && !c.mesh) continue;
        Footprint f{HashOf(c), Bounds(c, key)};
        if (f.bounds.empty()) continue;  // draws nothing on screen
        f.solid = SolidPart(c, key, f.edges, f.look);
        next_.push_back(f);
        whole.Word(f.hash);
    }
    frame_.signature = whole.h;
    frame_.rects.clear();
    frame_.unchanged = false;
    frame_.full = true;
    if (valid_ && key == shownKey_) {
        // Same start and same end cost nothing; what lies between changed, pair by
        // pair when the counts agree.
        const std::size_t n = shown_.size(), m = next_.size();
        std::size_t head = 0;
        while (head < n && head < m && shown_[head] == next_[head]) ++head;
        std::size_t tail = 0;
        while (tail < n - head && tail < m - head && shown_[n - 1 - tail] == next_[m - 1 - tail]) ++tail;
        if (n == m) {
            for (std::size_t i = head; i < n - tail; ++i) {
                if (shown_[i] == next_[i]) continue;
                if (shown_[i].solid && next_[i].solid && shown_[i].look == next_[i].look) {
                    AddDifference(shown_[i], next_[i]);
                    continue;
                }
                Add(shown_[i].bounds);
                Add(next_[i].bounds);
            }
        } else {
            for (std::size_t i = head; i < n - tail; ++i) Add(shown_[i].bounds);
            for (std::size_t i = head; i < m - tail; ++i) Add(next_[i].bounds);
        }
        // Overlapping rectangles merge (a moved sprite's old and new place), and
        // past kMaxRects the pair whose union wastes least.
        auto& rs = frame_.rects;
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < rs.size() && !merged; ++i)
                for (std::size_t j = i + 1; j < rs.size() && !merged; ++j)
                    if (rs[i].Overlaps(rs[j]) || rs[i] == rs[j]) {
                        rs[i] = rs[i].Union(rs[j]);
                        rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(j));
                        merged = true;
                    }
        }
        while (rs.size() > kMaxRects) {
            std::size_t bi = 0, bj = 1;
            long long best = -1;
            for (std::size_t i = 0; i < rs.size(); ++i)
                for (std::size_t j = i + 1; j < rs.size(); ++j) {
                    const long long waste = rs[i].Union(rs[j]).area() - rs[i].area() - rs[j].area();
                    if (best < 0 || waste < best) best = waste, bi = i, bj = j;
                }
            rs[bi] = rs[bi].Union(rs[bj]);
            rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(bj));
        }
        long long area = 0;
        for (const auto& r : rs) area += r.area();
        frame_.unchanged = rs.empty();
        frame_.full = area > kFullShare * static_cast<double>(key.width) * key.height;
        if (frame_.full) rs.clear();
    }
    shown_.swap(next_);
    shownKey_ = key;
    valid_ = true;
    return frame_;
}

}  // namespace engine
