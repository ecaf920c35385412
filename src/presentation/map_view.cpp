#include "presentation/map_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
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
}
ENGINE_COMPONENT(MapView);

namespace {

struct Palette {
    Color sea, land, border, highlight, marked;
};

Palette CurrentPalette() {
    if (ThemeStyle::IsDark())
        return {{0.106f, 0.173f, 0.267f, 1}, {0.267f, 0.298f, 0.361f, 1}, {0.55f, 0.59f, 0.66f, 1},
                {0.961f, 0.596f, 0.192f, 1}, {0.902f, 0.318f, 0.337f, 1}};
    return {{0.686f, 0.827f, 0.925f, 1}, {0.976f, 0.957f, 0.898f, 1}, {0.47f, 0.50f, 0.56f, 1},
            {0.941f, 0.502f, 0.098f, 1}, {0.878f, 0.259f, 0.275f, 1}};
}

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// World units per canvas unit: the camera shows the 1920-unit canvas height as 10 units.
float WorldPerCanvas() {
    return engine::Camera::CanvasToWorld({0, 1}).y - engine::Camera::CanvasToWorld({0, 0}).y;
}

constexpr float kBorderWidth = 2.2f;  // canvas units
constexpr float kMaxZoom = 80;        // times the whole world's fit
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

struct MapView::Meshes {
    std::weak_ptr<const WorldMap> source;
    std::vector<std::shared_ptr<const engine::Mesh>> fills;  // per place, in Places() order
    // Borders per width step, shared by the views at that step; a few steps kept.
    using Outlines = std::vector<std::shared_ptr<const engine::Mesh>>;
    std::map<int, std::shared_ptr<const Outlines>> outlines;

    std::shared_ptr<const Outlines> OutlinesAt(const WorldMap& map, int step) {
        if (auto it = outlines.find(step); it != outlines.end()) return it->second;
        if (outlines.size() >= 4) {
            // The step furthest from the new one goes.
            auto first = outlines.begin(), last = std::prev(outlines.end());
            outlines.erase(std::abs(first->first - step) > std::abs(last->first - step) ? first : last);
        }
        const float width = std::exp2(static_cast<float>(step) / 2);
        auto made = std::make_shared<Outlines>();
        made->reserve(map.Places().size());
        // Detail finer than half the border's width is not drawn (a cut corner
        // strays from the shape by less than that).
        for (const MapPlace& p : map.Places())
            made->push_back(engine::Mesh::Outline(p.points, p.rings, width, width / 2));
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
        for (const MapPlace& p : map->Places()) m->fills.push_back(engine::Mesh::Fill(p.points, p.triangles));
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

Vec2 MapView::CanvasToMap(Vec2 canvas) const {
    const Vec3 w = engine::Camera::CanvasToWorld(canvas);
    const Vec2 vc = WorldRect().center();
    const Vec2 k = AxisScale() * scale_;
    if (std::fabs(k.x) < 1e-9f || std::fabs(k.y) < 1e-9f) return centre_;
    return {centre_.x + (w.x - vc.x) / k.x, centre_.y - (w.y - vc.y) / k.y};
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
    centre_ = mapRect.center();
    scale_ = std::min(view.width / mapRect.width, view.height / mapRect.height);
    lastRect_ = view;
    const std::shared_ptr<const WorldMap>& m = map();
    const Rect world = m ? m->WorldBounds() : mapRect;
    // Never further out than the region or the whole world, whichever is wider.
    minScale_ = std::min(scale_, std::min(view.width / world.width, view.height / world.height));
}

void MapView::FitRegion(std::string_view region) {
    region_ = std::string(region);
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
    // The place about a quarter of the view wide, and never closer than a small country.
    const float size = std::max({p->bounds.width, p->bounds.height, p->markerRadius * 2, 1e-6f});
    const Rect world = m->WorldBounds();
    const float close = std::min(view.width, view.height) / std::max(size * 4, world.width / 20);
    SetView(p->bounds.center(), close);
}

void MapView::SetView(Vec2 centre, float scale) {
    centre_ = centre;
    if (scale > 0) scale_ = scale;
    Clamp();
}

void MapView::Clamp() {
    const std::shared_ptr<const WorldMap>& m = map();
    if (!m || scale_ <= 0) return;
    const Rect world = m->WorldBounds();
    if (minScale_ > 0) scale_ = std::clamp(scale_, minScale_, minScale_ * kMaxZoom);
    centre_.x = std::clamp(centre_.x, world.xMin(), world.xMax());
    centre_.y = std::clamp(centre_.y, world.yMin(), world.yMax());
}

void MapView::ZoomAt(Vec2 canvas, float factor) {
    if (scale_ <= 0 || factor <= 0) return;
    const Vec2 before = CanvasToMap(canvas);
    scale_ *= factor;
    Clamp();
    const Vec2 after = CanvasToMap(canvas);
    centre_ = centre_ + (before - after);
    Clamp();
}

void MapView::Pan(Vec2 canvasDelta) {
    if (scale_ <= 0) return;
    const Vec2 c = CanvasCentre();
    SetView(centre_ + (CanvasToMap(c + canvasDelta) - CanvasToMap(c)), 0);
}

Vec2 MapView::CanvasCentre() const { return engine::Camera::WorldToCanvas({WorldRect().center().x, WorldRect().center().y, 0}); }

void MapView::PickAtCentre() {
    map();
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
        return;
    }
    if (!(view.width == lastRect_.width && view.height == lastRect_.height) && lastRect_.width > 0) {
        // A new size shows the same part of the map.
        const float k = std::min(view.width / lastRect_.width, view.height / lastRect_.height);
        scale_ *= k;
        minScale_ *= k;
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
    const Palette pal = CurrentPalette();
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
    const float ring = kMinRingRadius * mpc;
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
    // The highlighted and marked fills come last, so no neighbour's fill covers them.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            const MapPlace& p = places[i];
            const bool special = p.id == highlight_ || p.id == marked_;
            if (special != (pass == 1) || !shown(p)) continue;
            out.DrawMesh(meshes_->fills[i], place, col(fillOf(p)));
        }
    }
    if (outlines_)
        for (std::size_t i = 0; i < places.size() && i < outlines_->size(); ++i)
            if (shown(places[i])) out.DrawMesh((*outlines_)[i], place, col(pal.border));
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
        const float r = std::max(ring * 1.9f, 0.5f * std::max(p->bounds.width, p->bounds.height) + ring);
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
    return map_->HitTest(CanvasToMap(canvas), kMinRingRadius * MapUnitsPerCanvasUnit());
}

std::string MapView::DebugText() const {
    std::string s = "map " + region_;
    if (!highlight_.empty()) s += " highlight " + highlight_;
    if (!marked_.empty()) s += " marked " + marked_;
    return s;
}

void MapView::OnPointerDown(engine::PointerEventData& e) {
    pointers_[e.pointerId] = e.position;
    aim_ = false;  // fingers and the mouse aim for themselves
}

void MapView::OnPointerUp(engine::PointerEventData& e) { pointers_.erase(e.pointerId); }

void MapView::OnPointerClick(engine::PointerEventData& e) {
    if (e.dragging) return;
    map();
    const MapPlace* p = PlaceAt(e.position);
    onPlaceTapped.Invoke(p ? p->id : std::string());
}

void MapView::OnBeginDrag(engine::PointerEventData& e) {
    if (!pointers_.count(e.pointerId)) pointers_[e.pointerId] = e.position - e.delta;
}

void MapView::OnDrag(engine::PointerEventData& e) {
    auto it = pointers_.find(e.pointerId);
    const Vec2 before = it != pointers_.end() ? it->second : e.position - e.delta;
    pointers_[e.pointerId] = e.position;
    if (!interactive_ || scale_ <= 0) return;
    if (pointers_.size() >= 2) {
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
    ZoomAt(e.position, std::pow(1.25f, e.scrollDelta.y));
}

}  // namespace quiz
