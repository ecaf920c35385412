#include "presentation/map_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <unordered_set>

#include "engine/anim/motion.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "presentation/theme_style.h"

namespace quiz {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

void MapView::Describe(engine::Fields& f) {
    DescribeGraphic(f);
    f.Field("region", &MapView::region_);
    f.Field("interactive", &MapView::interactive_);
    f.Field("highlight", &MapView::highlight_);
    f.Field("centreOn", &MapView::pendingCentre_);
    f.Field("ringRadius", &MapView::ringRadius_);
}
ENGINE_COMPONENT(MapView);

MapColors MapView::Colors() {
    const bool safe = ThemeStyle::SafePalette();
    if (ThemeStyle::IsDark())
        return {{0.106f, 0.173f, 0.267f, 1}, {0.267f, 0.298f, 0.361f, 1}, {0.55f, 0.59f, 0.66f, 1},
                {0.961f, 0.596f, 0.192f, 1},
                safe ? Color{0.80f, 0.70f, 1.f, 1} : Color{0.902f, 0.318f, 0.337f, 1},
                {0.205f, 0.225f, 0.262f, 1}};
    return {{0.686f, 0.827f, 0.925f, 1}, {0.976f, 0.957f, 0.898f, 1}, {0.47f, 0.50f, 0.56f, 1},
            {0.941f, 0.502f, 0.098f, 1},
            safe ? Color{0.55f, 0.20f, 0.70f, 1} : Color{0.878f, 0.259f, 0.275f, 1},
            {0.875f, 0.867f, 0.843f, 1}};
}

namespace {


Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// World units per canvas unit: the camera shows the 1920-unit canvas height as 10 units.
float WorldPerCanvas() {
    return engine::Camera::CanvasToWorld({0, 1}).y - engine::Camera::CanvasToWorld({0, 0}).y;
}

constexpr float kBorderWidth = 2.2f;  // canvas units
// A highlighted place smaller than this on screen also gets a ring around it.
constexpr float kSmallOnScreen = 28;  // canvas units

const std::shared_ptr<const engine::Mesh>& UnitDisc() {
    static const auto disc = engine::Mesh::Disc({0, 0}, 1, 0, 28);
    return disc;
}
const std::shared_ptr<const engine::Mesh>& UnitRing() {
    static const auto ring = engine::Mesh::Disc({0, 0}, 1, 0.78f, 28);
    return ring;
}

}  // namespace

namespace {

std::uint64_t PointKey(Vec2 p) {
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    return (static_cast<std::uint64_t>(x) << 32) | y;
}

// A place's border: whole loops, and open runs where a loop's other edges
// are drawn by something else (disputed land's dashes, a neighbour's border).
struct BorderLines {
    std::vector<std::vector<std::uint32_t>> loops, runs;
};

struct EdgeHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& e) const {
        return std::hash<std::uint64_t>()(e.first * 0x9E3779B97F4A7C15ull ^ e.second);
    }
};
// A border's edges once each way round, so an edge of either side is found.
using EdgeSet = std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, EdgeHash>;

void AddEdges(const MapPlace& p, EdgeSet& edges) {
    for (const auto& ring : p.rings)
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const std::uint64_t a = PointKey(p.points[ring[j]]), b = PointKey(p.points[ring[i]]);
            edges.insert({a, b});
            edges.insert({b, a});
        }
}

// The place's loops without the edges in `skip`.
BorderLines Without(const MapPlace& p, const EdgeSet& skip) {
    BorderLines out;
    for (const auto& ring : p.rings) {
        const std::size_t n = ring.size();
        auto skipped = [&](std::size_t i) {
            return skip.count({PointKey(p.points[ring[i]]), PointKey(p.points[ring[(i + 1) % n]])}) > 0;
        };
        std::size_t start = n;
        for (std::size_t i = 0; i < n && start == n; ++i)
            if (skipped(i)) start = i;
        if (start == n) {
            out.loops.push_back(ring);
            continue;
        }
        std::vector<std::uint32_t> run;
        auto flush = [&] {
            if (run.size() >= 2) out.runs.push_back(std::move(run));
            run.clear();
        };
        // From just after a skipped edge, once round.
        for (std::size_t k = 1; k <= n; ++k) {
            const std::size_t i = (start + k) % n;
            if (skipped(i)) {
                flush();
                continue;
            }
            if (run.empty()) run.push_back(ring[i]);
            run.push_back(ring[(i + 1) % n]);
        }
        flush();
    }
    return out;
}

// Dashes along closed loops: `dash` long, `gap` apart, `width` wide.
std::shared_ptr<const engine::Mesh> Dashed(const MapPlace& p, float width, float dash, float gap) {
    std::vector<Vec2> out;
    const float half = width / 2;
    for (const auto& ring : p.rings) {
        float phase = 0;  // along the current dash (< dash) or gap (>= dash)
        for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
            Vec2 a = p.points[ring[i]];
            const Vec2 b = p.points[ring[(i + 1) % n]];
            float left = Vec2::Distance(a, b);
            if (left <= 0) continue;
            const Vec2 dir = (b - a) * (1 / left);
            while (left > 0) {
                const bool on = phase < dash;
                const float step = std::min(left, on ? dash - phase : dash + gap - phase);
                const Vec2 e = a + dir * step;
                if (on) {
                    const Vec2 across{-dir.y * half, dir.x * half};
                    out.insert(out.end(), {a + across, a - across, e - across, a + across, e - across, e + across});
                }
                a = e;
                left -= step;
                phase += step;
                if (phase >= dash + gap) phase = 0;
            }
        }
    }
    return std::make_shared<const engine::Mesh>(std::move(out));
}

// The line's points that keep it within `tolerance` of itself (Douglas-Peucker;
// a loop from its first point and the one furthest from it).
std::vector<std::uint32_t> Simplified(std::span<const Vec2> pts, const std::vector<std::uint32_t>& ring, float tolerance,
                                      bool closed) {
    const std::size_t n = ring.size();
    if (n < 4 || tolerance <= 0) return ring;
    std::vector<char> keep(n + 1, 0);
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    if (closed) {
        std::size_t far = 0;
        float best = -1;
        for (std::size_t i = 1; i < n; ++i)
            if (const float d = Vec2::Distance(pts[ring[i]], pts[ring[0]]); d > best) best = d, far = i;
        keep[0] = keep[far] = keep[n] = 1;
        spans = {{0, far}, {far, n}};
    } else {
        keep[0] = keep[n - 1] = 1;
        spans = {{0, n - 1}};
    }
    auto at = [&](std::size_t i) { return pts[ring[i % n]]; };
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        if (b <= a + 1) continue;
        const Vec2 p = at(a), q = at(b), d = q - p;
        const float len = d.Length();
        std::size_t worst = a;
        float most = tolerance;
        for (std::size_t i = a + 1; i < b; ++i) {
            const Vec2 v = at(i) - p;
            const float off = len > 0 ? std::fabs(v.x * d.y - v.y * d.x) / len : v.Length();
            if (off > most) most = off, worst = i;
        }
        if (worst == a) continue;
        keep[worst] = 1;
        spans.push_back({a, worst});
        spans.push_back({worst, b});
    }
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(ring[i]);
    return out;
}

// A border `width` wide, its lines simplified to within `tolerance`.
std::shared_ptr<const engine::Mesh> Stroke(const MapPlace& p, const BorderLines& lines, float width, float tolerance) {
    auto simplified = [&](const std::vector<std::vector<std::uint32_t>>& in, bool closed) {
        std::vector<std::vector<std::uint32_t>> out;
        out.reserve(in.size());
        for (const auto& l : in) out.push_back(Simplified(p.points, l, tolerance, closed));
        return out;
    };
    const auto loops = engine::Mesh::Outline(p.points, simplified(lines.loops, true), width, tolerance);
    if (lines.runs.empty()) return loops;
    return engine::Mesh::Joined(*loops, *engine::Mesh::Lines(p.points, simplified(lines.runs, false), width, tolerance));
}

// All neutral land as one place, so it costs one fill and one border.
MapPlace Merged(const std::vector<MapPlace>& pieces, bool disputed) {
    MapPlace all;
    for (const MapPlace& piece : pieces) {
        if (piece.disputed != disputed) continue;
        const auto base = static_cast<std::uint32_t>(all.points.size());
        all.points.insert(all.points.end(), piece.points.begin(), piece.points.end());
        for (const auto t : piece.triangles) all.triangles.push_back(base + t);
        for (const auto& ring : piece.rings) {
            auto& r = all.rings.emplace_back();
            for (const auto i : ring) r.push_back(base + i);
        }
    }
    return all;
}

}  // namespace

struct MapView::Borders {
    std::vector<std::shared_ptr<const engine::Mesh>> places;  // per place, in Places() order
    std::shared_ptr<const engine::Mesh> land, disputed;
};

struct MapView::Meshes {
    std::weak_ptr<const WorldMap> source;
    std::vector<std::shared_ptr<const engine::Mesh>> fills;  // per place, in Places() order
    std::vector<BorderLines> borderRings;  // per place, all but the disputed land's edges
    std::vector<BorderLines> ownBorders;   // per place, less what an earlier place draws
    MapPlace land, disputed;  // the neutral land, merged
    std::shared_ptr<const engine::Mesh> landFill;
    // Borders per width step, shared by the views at that step; a few steps kept.
    std::map<int, std::shared_ptr<const Borders>> outlines;

    std::shared_ptr<const Borders> OutlinesAt(const WorldMap& map, int step) {
        if (auto it = outlines.find(step); it != outlines.end()) return it->second;
        if (outlines.size() >= 4) {
            // The step furthest from the new one goes.
            auto first = outlines.begin(), last = std::prev(outlines.end());
            outlines.erase(std::abs(first->first - step) > std::abs(last->first - step) ? first : last);
        }
        const float width = std::exp2(static_cast<float>(step) / 2);
        auto made = std::make_shared<Borders>();
        made->places.reserve(map.Places().size());
        // Detail finer than half the border's width is not drawn (a cut corner
        // strays from the shape by less than that).
        for (std::size_t i = 0; i < map.Places().size(); ++i)
            made->places.push_back(Stroke(map.Places()[i], ownBorders[i], width, width / 2));
        made->land = Stroke(land, {land.rings, {}}, width, width / 2);
        made->disputed = Dashed(disputed, width, width * 4, width * 3);
        outlines[step] = made;
        return made;
    }

    static std::shared_ptr<Meshes> For(const std::shared_ptr<const WorldMap>& map) {
        // One set per map for every view (the quiz, the learn cards, the big map).
        static std::vector<std::shared_ptr<Meshes>> cache;
        std::erase_if(cache, [](const auto& m) { return m->source.expired(); });
        for (const auto& m : cache)
            if (m->source.lock() == map) return m;
        auto m = std::make_shared<Meshes>();
        m->source = map;
        m->land = Merged(map->NeutralLand(), false);
        m->disputed = Merged(map->NeutralLand(), true);
        MapPlace all = m->land;
        const auto base = static_cast<std::uint32_t>(all.points.size());
        all.points.insert(all.points.end(), m->disputed.points.begin(), m->disputed.points.end());
        for (const auto t : m->disputed.triangles) all.triangles.push_back(base + t);
        m->landFill = engine::Mesh::Fill(all.points, all.triangles);
        EdgeSet disputedEdges;
        AddEdges(m->disputed, disputedEdges);
        // A border two places share is drawn once, by the first: half the
        // triangles of a map of neighbours.
        EdgeSet drawn = disputedEdges;
        std::size_t edges = 0;
        for (const MapPlace& p : map->Places()) edges += p.points.size();
        drawn.reserve(2 * edges);
        for (const MapPlace& p : map->Places()) {
            m->fills.push_back(engine::Mesh::Fill(p.points, p.triangles));
            m->borderRings.push_back(Without(p, disputedEdges));
            m->ownBorders.push_back(Without(p, drawn));
            AddEdges(p, drawn);
        }
        cache.push_back(m);
        return m;
    }
};

namespace {
std::shared_ptr<const WorldMap>& ChosenMap() {
    static std::shared_ptr<const WorldMap> chosen;
    return chosen;
}
}  // namespace

void MapView::UseMap(std::shared_ptr<const WorldMap> map) { ChosenMap() = std::move(map); }

const std::shared_ptr<const WorldMap>& MapView::map() {
    if (!map_) map_ = ChosenMap();
    if (!map_) {
        // Loaded once for every view alive, and let go with the last.
        static std::weak_ptr<const WorldMap> loaded;
        static bool missing = false;  // logged once; the views show the sea alone
        map_ = loaded.lock();
        if (!map_ && !missing) {
            map_ = WorldMap::Load();
            loaded = map_;
            missing = !map_;
        }
    }
    return map_;
}

void MapView::SetMap(std::shared_ptr<const WorldMap> map) {
    map_ = std::move(map);
    meshes_.reset();
    outlines_.reset();
    outlineStep_ = -1000;
    scale_ = 0;
}

Rect MapView::WorldRect() const {
    const engine::RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return {};
    const Rect r = rt->rect();
    const engine::Affine2D m = rt->LocalToWorld();
    const Vec3 a = m.Apply({r.xMin(), r.yMin(), 0}), b = m.Apply({r.xMax(), r.yMax(), 0});
    return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

Rect MapView::LocalRect() const {
    const engine::RectTransform* rt = gameObject()->rectTransform();
    return rt ? rt->rect() : Rect{};
}

// World units per local unit on each axis: a card turning over squeezes x
// alone, and the map turns with it instead of being fitted anew.
Vec2 MapView::AxisScale() const {
    const engine::RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return {1, 1};
    const engine::Affine2D m = rt->LocalToWorld();
    return {m.a, m.d};
}

float MapView::MapUnitsPerCanvasUnit() const {
    const float sy = scale_ * AxisScale().y;
    return sy > 0 ? WorldPerCanvas() / sy : 1;
}

engine::MeshPlacement MapView::Placement() const {
    const Vec2 vc = WorldRect().center();
    const Vec2 k = AxisScale() * scale_;
    return {{k.x, -k.y}, {vc.x - centre_.x * k.x, vc.y + centre_.y * k.y}};
}

Vec2 MapView::CanvasToMap(Vec2 canvas) const { return CanvasToMapIn({centre_, scale_}, canvas); }

Vec2 MapView::CanvasToMapIn(const View& v, Vec2 canvas) const {
    const Vec3 w = engine::Camera::CanvasToWorld(canvas);
    const Vec2 vc = WorldRect().center();
    const Vec2 k = AxisScale() * v.scale;
    if (std::fabs(k.x) < 1e-9f || std::fabs(k.y) < 1e-9f) return v.centre;
    return {v.centre.x + (w.x - vc.x) / k.x, v.centre.y - (w.y - vc.y) / k.y};
}

Vec2 MapView::MapToCanvas(Vec2 m) const {
    const Vec2 vc = WorldRect().center();
    const Vec2 k = AxisScale() * scale_;
    const Vec3 w{vc.x + (m.x - centre_.x) * k.x, vc.y - (m.y - centre_.y) * k.y, 0};
    return engine::Camera::WorldToCanvas(w);
}

void MapView::FitTo(Rect mapRect) {
    const Rect view = LocalRect();
    if (view.width <= 0 || view.height <= 0 || mapRect.width <= 0 || mapRect.height <= 0) return;
    StopEasing();
    centre_ = mapRect.center();
    scale_ = std::min(view.width / mapRect.width, view.height / mapRect.height);
    lastRect_ = view;
    const std::shared_ptr<const WorldMap>& m = map();
    const Rect world = m ? m->WorldBounds() : mapRect;
    // Never further out than the region or the whole world, whichever is wider.
    minScale_ = std::min(scale_, std::min(view.width / world.width, view.height / world.height));
    RememberHome();
}

void MapView::FitRegion(std::string_view region) {
    region_ = std::string(region);
    pendingFind_.clear();
    scale_ = 0;  // fitted at the next draw, once the rect is laid out
    EnsureFitted();
}

void MapView::CentreOn(std::string_view id) {
    EnsureFitted();
    const std::shared_ptr<const WorldMap>& m = map();
    const MapPlace* p = m ? m->Find(id) : nullptr;
    if (!p) return;
    if (scale_ <= 0) {
        pendingCentre_ = std::string(id);
        return;
    }
    pendingCentre_.clear();
    const Rect view = LocalRect();
    // The part the capital is on (France without its overseas departments,
    // whose bounds span the oceans), about a third of the view wide, and never
    // closer than a small country.
    const Rect main = p->mainBounds.width > 0 || p->mainBounds.height > 0 ? p->mainBounds : p->bounds;
    const float size = std::max({main.width, main.height, p->markerRadius * 2, 1e-6f});
    const Rect world = m->WorldBounds();
    const float close = std::min(view.width, view.height) / std::max(size * 3, world.width / 20);
    SetView(main.center(), close);
    RememberHome();
}

void MapView::EaseCloseUp(std::string_view id) {
    const std::shared_ptr<const WorldMap>& m = map();
    const MapPlace* p = m ? m->Find(id) : nullptr;
    const Rect view = LocalRect();
    if (!p || scale_ <= 0 || home_.scale <= 0 || view.width <= 0 || view.height <= 0) return;
    const Rect main = p->mainBounds.width > 0 || p->mainBounds.height > 0 ? p->mainBounds : p->bounds;
    // The part the capital is on filling most of the view; a small place
    // stays among its neighbours, a big one stays whole.
    const float fill = 0.85f * std::min(view.width / std::max(main.width, 1e-6f), view.height / std::max(main.height, 1e-6f));
    EaseTo(main.center(), std::clamp(fill, 2 * home_.scale, 4 * home_.scale));
}

float MapView::FindZoom(const MapPlace& place, float finger) {
    if (!WorldMap::IsSmall(place, finger) || place.reach <= 0) return 1;
    // Until the finger is a little inside the place's reach: a tap a finger off
    // its marker is then its own.
    return std::max(1.f, finger / (0.9f * place.reach));
}

void MapView::ZoomToFind(std::string_view id) {
    EnsureFitted();
    const std::shared_ptr<const WorldMap>& m = map();
    const MapPlace* p = m ? m->Find(id) : nullptr;
    if (!p) return;
    if (scale_ <= 0) {
        pendingFind_ = std::string(id);
        return;
    }
    pendingFind_.clear();
    const float fingerFitted = kFingerTolerance * MapUnitsPerCanvasUnit();
    const float zoom = FindZoom(*p, fingerFitted);
    if (zoom <= 1) return;
    const View fitted{centre_, scale_};
    const View zoomed = Clamped({fitted.centre, fitted.scale * zoom});
    // The view moves only as far as keeps the place a finger's width inside its
    // edges: where in the region it lies is still the player's to find.
    const Rect view = LocalRect();
    const float finger = fingerFitted * fitted.scale / zoomed.scale;
    const Vec2 keep{std::max(0.f, view.width / (2 * zoomed.scale) - 1.5f * finger),
                    std::max(0.f, view.height / (2 * zoomed.scale) - 1.5f * finger)};
    const Vec2 at = p->marker;
    home_ = Clamped({{std::clamp(fitted.centre.x, at.x - keep.x, at.x + keep.x),
                      std::clamp(fitted.centre.y, at.y - keep.y, at.y + keep.y)},
                     zoomed.scale});
    EaseHome();
}

void MapView::SetView(Vec2 centre, float scale) {
    StopEasing();
    centre_ = centre;
    if (scale > 0) scale_ = scale;
    Clamp(Slack());
}

MapView::View MapView::Clamped(View v, float slack) const {
    const std::shared_ptr<const WorldMap>& m = map_;
    if (!m || v.scale <= 0) return v;
    const Rect world = m->WorldBounds();
    if (minScale_ > 0) v.scale = std::clamp(v.scale, minScale_ / slack, minScale_ * MapView::kMaxZoom * slack);
    v.centre.x = std::clamp(v.centre.x, world.xMin(), world.xMax());
    v.centre.y = std::clamp(v.centre.y, world.yMin(), world.yMax());
    return v;
}

void MapView::Clamp(float slack) {
    const View v = Clamped({centre_, scale_}, slack);
    centre_ = v.centre;
    scale_ = v.scale;
}

MapView::View MapView::Zoomed(View v, Vec2 canvas, float factor, float slack) const {
    const Vec2 before = CanvasToMapIn(v, canvas);
    View z = Clamped({v.centre, v.scale * factor}, slack);
    z.centre = z.centre + (before - CanvasToMapIn(z, canvas));
    return Clamped(z, slack);
}

MapView::View MapView::Panned(View v, Vec2 canvasDelta) const {
    const Vec2 c = CanvasCentre();
    return Clamped({v.centre + (CanvasToMapIn(v, c + canvasDelta) - CanvasToMapIn(v, c)), v.scale});
}

void MapView::ZoomAt(Vec2 canvas, float factor) {
    if (scale_ <= 0 || factor <= 0) return;
    const View z = Zoomed({centre_, scale_}, canvas, factor, Slack());
    SetView(z.centre, z.scale);
}

void MapView::Pan(Vec2 canvasDelta) {
    if (scale_ <= 0) return;
    const View v = Panned({centre_, scale_}, canvasDelta);
    SetView(v.centre, v.scale);
}

void MapView::EaseTo(Vec2 centre, float scale) {
    if (scale_ <= 0) return;
    const View goal = Clamped({centre, scale > 0 ? scale : goalScale()});
    if (engine::Motion::Reduced()) {
        SetView(goal.centre, goal.scale);
        return;
    }
    if (goal.centre == centre_ && goal.scale == scale_) {
        StopEasing();
        return;
    }
    from_ = {centre_, scale_};
    goal_ = goal;
    easeTime_ = 0;
}

void MapView::EaseZoomAt(Vec2 canvas, float factor) {
    if (scale_ <= 0 || factor <= 0) return;
    const View z = Zoomed({goalCentre(), goalScale()}, canvas, factor, 1);
    EaseTo(z.centre, z.scale);
}

void MapView::EasePan(Vec2 canvasDelta) {
    if (scale_ <= 0) return;
    const View v = Panned({goalCentre(), goalScale()}, canvasDelta);
    EaseTo(v.centre, v.scale);
}

void MapView::EaseHome() {
    if (home_.scale > 0) EaseTo(home_.centre, home_.scale);
}

void MapView::GoHome() {
    if (home_.scale > 0) SetView(home_.centre, home_.scale);
}

bool MapView::atHome() const {
    const Vec2 c = goalCentre();
    const float s = goalScale();
    return home_.scale <= 0 || (std::fabs(s - home_.scale) <= 1e-4f * home_.scale &&
                                Vec2::Distance(c, home_.centre) * s <= 0.5f);
}

void MapView::FinishEasing() {
    if (!easing()) return;
    centre_ = goal_.centre;
    scale_ = goal_.scale;
    StopEasing();
}

// Where an eased move is `e` of the way (0 to 1): the zoom even on a log
// scale, about the one map point that both ends show at the same place on
// screen, so a zoom at the pointer keeps the pointer's point still all the way.
MapView::View MapView::Between(const View& a, const View& b, float e) {
    const double s = a.scale * std::pow(static_cast<double>(b.scale) / a.scale, static_cast<double>(e));
    if (std::fabs(b.scale - a.scale) <= 1e-4 * a.scale) return {a.centre + (b.centre - a.centre) * e, b.scale};
    const double k = static_cast<double>(a.scale) / s;
    auto axis = [&](float ac, float bc) {
        const double fixed = (static_cast<double>(bc) * b.scale - static_cast<double>(ac) * a.scale) / (b.scale - a.scale);
        return static_cast<float>(fixed + (ac - fixed) * k);
    };
    return {{axis(a.centre.x, b.centre.x), axis(a.centre.y, b.centre.y)}, static_cast<float>(s)};
}

void MapView::Update() {
    if (!easing()) return;
    easeTime_ += engine::Time::unscaledDeltaTime();
    const float t = easeTime_ / kEaseSeconds;
    if (t >= 1) {
        FinishEasing();
        return;
    }
    // Quick at first and settling gently: the map answers the press at once.
    const float e = 1 - (1 - t) * (1 - t) * (1 - t);
    const View v = Between(from_, goal_, e);
    centre_ = v.centre;
    scale_ = v.scale;
}

Vec2 MapView::CanvasCentre() const { return engine::Camera::WorldToCanvas({WorldRect().center().x, WorldRect().center().y, 0}); }

void MapView::PickAtCentre() {
    map();
    FinishEasing();
    const MapPlace* p = PlaceAt(CanvasCentre());
    onPlaceTapped.Invoke(p ? p->id : std::string());
}

void MapView::EnsureFitted() {
    const Rect view = LocalRect();
    if (view.width <= 0 || view.height <= 0) return;
    const std::shared_ptr<const WorldMap>& m = map();
    if (!m) return;
    if (scale_ <= 0) {
        FitTo(m->RegionView(region_));
        if (!pendingCentre_.empty() && scale_ > 0) CentreOn(std::string(pendingCentre_));
        if (!pendingFind_.empty() && scale_ > 0) ZoomToFind(std::string(pendingFind_));
        return;
    }
    if (!(view.width == lastRect_.width && view.height == lastRect_.height) && lastRect_.width > 0) {
        // A new size shows the same part of the map.
        const float k = std::min(view.width / lastRect_.width, view.height / lastRect_.height);
        scale_ *= k;
        minScale_ *= k;
        for (View* v : {&home_, &from_, &goal_}) v->scale *= k;
    }
    lastRect_ = view;
}

void MapView::Start() { EnsureFitted(); }

void MapView::RebuildOutlines(int step) {
    const std::shared_ptr<const WorldMap>& m = map();
    outlines_.reset();
    outlineStep_ = step;
    if (m && meshes_) outlines_ = meshes_->OutlinesAt(*m, step);
}

void MapView::Draw(engine::DrawList& out, float alpha) {
    const Rect view = WorldRect();
    if (view.width <= 0 || view.height <= 0) return;
    const MapColors pal = Colors();
    const Color tint = tint_;
    auto col = [&](Color c) { return Faded({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}, alpha); };
    const Vec3 corners[4] = {{view.xMin(), view.yMin(), 0},
                             {view.xMin(), view.yMax(), 0},
                             {view.xMax(), view.yMax(), 0},
                             {view.xMax(), view.yMin(), 0}};
    out.Quad(nullptr, corners, Rect{0, 0, 1, 1}, col(pal.sea));
    const std::shared_ptr<const WorldMap>& m = map();
    if (!m) return;
    EnsureFitted();
    if (scale_ <= 0) return;
    if (!meshes_) meshes_ = Meshes::For(m);
    const float mpc = MapUnitsPerCanvasUnit();
    const int step = static_cast<int>(std::lround(2 * std::log2(kBorderWidth * mpc)));
    if (step != outlineStep_) RebuildOutlines(step);

    const engine::MeshPlacement place = Placement();
    const Vec2 a = CanvasToMap(engine::Camera::WorldToCanvas({view.xMin(), view.yMin(), 0}));
    const Vec2 b = CanvasToMap(engine::Camera::WorldToCanvas({view.xMax(), view.yMax(), 0}));
    const float ring = std::max(ringRadius_, 1.f) * mpc;
    // The rings of the marked places stay a fingertip wide on any map.
    const float markRing = std::max(ring, kMinRingRadius * mpc);
    const Rect visible = Rect::MinMax(std::min(a.x, b.x) - ring, std::min(a.y, b.y) - ring, std::max(a.x, b.x) + ring,
                                      std::max(a.y, b.y) + ring);
    const auto& places = m->Places();
    auto shown = [&](const MapPlace& p) { return visible.Overlaps(p.bounds); };
    auto fillOf = [&](const MapPlace& p) {
        if (p.id == highlight_) return pal.highlight;
        if (p.id == marked_) return pal.marked;
        auto own = placeColors_.find(p.id);
        return own != placeColors_.end() ? own->second : pal.land;
    };

    out.PushClip(view);
    out.DrawMesh(meshes_->landFill, place, col(pal.neutral));
    // The highlighted and marked fills come last, so no neighbour's fill covers them.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            const MapPlace& p = places[i];
            const bool special = p.id == highlight_ || p.id == marked_;
            if (special != (pass == 1) || !shown(p)) continue;
            out.DrawMesh(meshes_->fills[i], place, col(fillOf(p)));
        }
    }
    if (outlines_) {
        for (std::size_t i = 0; i < places.size() && i < outlines_->places.size(); ++i)
            if (shown(places[i])) out.DrawMesh(outlines_->places[i], place, col(pal.border));
        out.DrawMesh(outlines_->land, place, col(pal.border));
        out.DrawMesh(outlines_->disputed, place, col(pal.border));
    }
    // The highlighted place is also drawn round in ink three borders wide, so it
    // is found by its outline and not by its hue alone.
    if (const MapPlace* h = highlight_.empty() ? nullptr : m->Find(highlight_); h && shown(*h)) {
        const auto index = static_cast<std::size_t>(h - places.data());
        if (emphasisId_ != highlight_ || emphasisStep_ != step) {
            const float width = 3 * std::exp2(static_cast<float>(step) / 2);
            emphasis_ = index < meshes_->borderRings.size() ? Stroke(*h, meshes_->borderRings[index], width, width / 2) : nullptr;
            emphasisId_ = highlight_;
            emphasisStep_ = step;
        }
        const Color ink = ThemeStyle::IsDark() ? Color{0.93f, 0.95f, 0.98f, 1} : Color{0.169f, 0.204f, 0.278f, 1};
        if (emphasis_) out.DrawMesh(emphasis_, place, col(ink));
    }
    // Small places: a ring a fingertip wide whatever the zoom, filled when the
    // place has no shape of its own to show through it.
    auto toWorld = [&](Vec2 mp) { return Vec2{mp.x * place.scale.x + place.offset.x, mp.y * place.scale.y + place.offset.y}; };
    for (const MapPlace& p : places) {
        if (p.markerRadius <= 0 || !shown(p)) continue;
        // A disc squeezed with the card like the rest when it turns over.
        const engine::MeshPlacement at{{ring * place.scale.x, -ring * place.scale.y}, toWorld(p.marker)};
        if (p.triangles.empty() || p.id == highlight_ || p.id == marked_)
            out.DrawMesh(UnitDisc(), at, col(Faded(fillOf(p), p.triangles.empty() ? 1.f : 0.45f)));
        out.DrawMesh(UnitRing(), at, col(p.id == highlight_ ? pal.highlight : p.id == marked_ ? pal.marked : pal.border));
    }
    // A highlighted or marked place too small to see gets a ring round it in its colour.
    for (const std::string* id : {&marked_, &highlight_}) {
        const MapPlace* p = id->empty() ? nullptr : m->Find(*id);
        if (!p) continue;
        const float size = std::max(p->bounds.width, p->bounds.height) / mpc;
        if (p->markerRadius <= 0 && size >= kSmallOnScreen) continue;
        // Round its marker when it has one: the bounds of an island nation
        // span the ocean between its groups (Kiribati).
        const float r = p->markerRadius > 0
                            ? markRing * 1.9f
                            : std::max(markRing * 1.9f, 0.5f * std::max(p->bounds.width, p->bounds.height) + markRing);
        const Vec2 centre = p->markerRadius > 0 ? p->marker : p->bounds.center();
        out.DrawMesh(UnitRing(), {{r * place.scale.x, -r * place.scale.y}, toWorld(centre)},
                     col(id == &highlight_ ? pal.highlight : pal.marked));
    }
    if (aim_) {
        // A cross at the centre: where the keyboard's pick lands.
        const Vec2 c = view.center();
        const float arm = 26 * WorldPerCanvas(), w = 3 * WorldPerCanvas();
        const std::vector<Vec2> cross{{c.x - arm, c.y - w}, {c.x + arm, c.y - w}, {c.x + arm, c.y + w}, {c.x - arm, c.y + w},
                                      {c.x - w, c.y - arm}, {c.x + w, c.y - arm}, {c.x + w, c.y + arm}, {c.x - w, c.y + arm}};
        const std::vector<std::uint32_t> tris{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
        out.Polygon(cross, tris, col(pal.marked));
    }
    out.PopClip();
}

const MapPlace* MapView::PlaceAt(Vec2 canvas) const {
    if (!map_ || scale_ <= 0) return nullptr;
    const float mpc = MapUnitsPerCanvasUnit();
    return map_->HitTest(CanvasToMap(canvas), kMinRingRadius * mpc, kFingerTolerance * mpc);
}

std::string MapView::DebugText() const {
    std::string s = "map " + region_;
    // Off the opening view: how much closer, and whether moved (for scripts).
    if (!atHome()) {
        char zoom[32];
        std::snprintf(zoom, sizeof zoom, " zoom %.2f", goalScale() / home_.scale);
        s += zoom;
        if (Vec2::Distance(goalCentre(), home_.centre) * goalScale() > 0.5f) s += " moved";
    }
    if (!highlight_.empty()) s += " highlight " + highlight_;
    if (!marked_.empty()) s += " marked " + marked_;
    return s;
}

void MapView::OnPointerDown(engine::PointerEventData& e) {
    pointers_[e.pointerId] = e.position;
    aim_ = false;  // fingers and the mouse aim for themselves
}

void MapView::OnPointerUp(engine::PointerEventData& e) {
    pointers_.erase(e.pointerId);
    if (!pointers_.empty() || !pinched_) return;
    // A pinch may have zoomed a little past the limits: back within them.
    pinched_ = false;
    if (interactive_) EaseTo(centre_, scale_);
}

void MapView::OnPointerClick(engine::PointerEventData& e) {
    if (e.dragging) return;
    map();
    const MapPlace* p = PlaceAt(e.position);
    onPlaceTapped.Invoke(p ? p->id : std::string());
}

void MapView::OnBeginDrag(engine::PointerEventData& e) {
    if (!pointers_.count(e.pointerId)) pointers_[e.pointerId] = e.position - e.delta;
    // The map stops where it is and follows the finger from there.
    if (interactive_) StopEasing();
}

void MapView::OnDrag(engine::PointerEventData& e) {
    auto it = pointers_.find(e.pointerId);
    const Vec2 before = it != pointers_.end() ? it->second : e.position - e.delta;
    pointers_[e.pointerId] = e.position;
    if (!interactive_ || scale_ <= 0) return;
    StopEasing();
    if (pointers_.size() >= 2) {
        pinched_ = true;
        // A pinch: the other finger stays where it is this event; the distance
        // between the two scales the view about the point between them.
        Vec2 other;
        for (const auto& [id, pos] : pointers_)
            if (id != e.pointerId) {
                other = pos;
                break;
            }
        const float was = Vec2::Distance(before, other), now = Vec2::Distance(e.position, other);
        const Vec2 midBefore = (before + other) * 0.5f, midNow = (e.position + other) * 0.5f;
        if (was > 1 && now > 1) ZoomAt(midBefore, now / was);
        const Vec2 shift = CanvasToMap(midBefore) - CanvasToMap(midNow);
        SetView(centre_ + shift, 0);
        return;
    }
    const Vec2 shift = CanvasToMap(before) - CanvasToMap(e.position);
    SetView(centre_ + shift, 0);
}

void MapView::OnEndDrag(engine::PointerEventData&) {}

void MapView::OnScroll(engine::PointerEventData& e) {
    if (!interactive_) return;
    EaseZoomAt(e.position, std::pow(1.25f, e.scrollDelta.y));
}

}  // namespace quiz
