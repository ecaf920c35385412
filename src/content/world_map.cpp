#include "content/world_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "engine/assets/asset_file.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace quiz {
namespace {

constexpr char kMagic[6] = {'G', 'Q', 'M', 'A', 'P', '1'};
constexpr float kGridSteps = 65535.f;
// Map units (about 10 km): a neighbour's capital this close to a place's
// marker is a city round it.
constexpr float kAroundPlace = 0.1f;

// Bounds-checked little-endian reads; any short read poisons the reader.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    bool Take(std::size_t n, const std::uint8_t** out) {
        if (!ok_ || Remaining() < n) {
            ok_ = false;
            return false;
        }
        *out = bytes_.data() + pos_;
        pos_ += n;
        return true;
    }
    std::uint8_t U8() {
        const std::uint8_t* p = nullptr;
        return Take(1, &p) ? p[0] : 0;
    }
    std::uint16_t U16() {
        const std::uint8_t* p = nullptr;
        return Take(2, &p) ? static_cast<std::uint16_t>(p[0] | (p[1] << 8)) : 0;
    }
    std::uint32_t U32() {
        const std::uint8_t* p = nullptr;
        if (!Take(4, &p)) return 0;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    // Unsigned LEB128, at most 5 bytes (32 bits).
    std::uint32_t Var() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t* p = nullptr;
            if (!Take(1, &p)) return 0;
            v |= static_cast<std::uint64_t>(p[0] & 0x7f) << shift;
            if (!(p[0] & 0x80)) {
                if (v > 0xffffffffu) break;
                return static_cast<std::uint32_t>(v);
            }
        }
        ok_ = false;
        return 0;
    }
    // Zigzag: 0, -1, 1, -2 ... as 0, 1, 2, 3 ...
    std::int64_t SignedVar() {
        const std::uint32_t v = Var();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    float F32() {
        const std::uint32_t bits = U32();
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) ok_ = false;
        return f;
    }
    engine::Rect RectF() {
        const float x = F32(), y = F32(), w = F32(), h = F32();
        return {x, y, w, h};
    }
    std::string Str() {
        const std::uint8_t n = U8();
        const std::uint8_t* p = nullptr;
        if (!Take(n, &p)) return {};
        return std::string(reinterpret_cast<const char*>(p), n);
    }
    void Fail() { ok_ = false; }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

engine::Rect BoundsOf(const std::vector<engine::Vec2>& pts) {
    if (pts.empty()) return {};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const auto& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return engine::Rect::MinMax(x0, y0, x1, y1);
}

engine::Rect Union(engine::Rect a, engine::Rect b) {
    return engine::Rect::MinMax(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                                std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
}

bool InsideClosed(engine::Rect r, engine::Vec2 p) {
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

// Even-odd over all rings, so a hole (an enclave) is outside its surrounding country.
bool ShapeContains(const MapPlace& place, engine::Vec2 p) {
    bool inside = false;
    for (const auto& ring : place.rings) {
        const std::size_t n = ring.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const engine::Vec2 a = place.points[ring[i]];
            const engine::Vec2 b = place.points[ring[j]];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}

// Rings, points and triangles of one shape; false on damage.
bool ReadShape(ByteReader& in, engine::Rect world, MapPlace& place) {
    const float stepX = world.width / kGridSteps;
    const float stepY = world.height / kGridSteps;
    // Every stored value takes at least one byte: a count the rest of the
    // file cannot hold is damage, refused before anything is allocated for it.
    const std::uint32_t ringCount = in.Var();
    if (!in.ok() || ringCount > in.Remaining()) return false;
    std::vector<std::uint32_t> lengths(ringCount);
    std::uint64_t pointCount = 0;
    for (auto& len : lengths) {
        len = in.Var();
        if (len < 3) in.Fail();
        pointCount += len;
    }
    if (!in.ok() || pointCount > in.Remaining() / 2) return false;

    place.points.resize(static_cast<std::size_t>(pointCount));
    std::int64_t qx = 0, qy = 0;
    for (auto& pt : place.points) {
        qx += in.SignedVar();
        qy += in.SignedVar();
        if (qx < 0 || qx > 65535 || qy < 0 || qy > 65535) in.Fail();
        pt = {world.x + static_cast<float>(qx) * stepX, world.y + static_cast<float>(qy) * stepY};
    }
    if (!in.ok()) return false;
    place.rings.reserve(ringCount);
    std::uint32_t next = 0;
    for (const auto len : lengths) {
        std::vector<std::uint32_t> ring(len);
        for (auto& idx : ring) idx = next++;
        place.rings.push_back(std::move(ring));
    }

    const std::uint32_t triangleCount = in.Var();
    if (!in.ok() || triangleCount > in.Remaining() / 3) return false;
    place.triangles.resize(static_cast<std::size_t>(triangleCount) * 3);
    std::int64_t index = 0;
    for (auto& idx : place.triangles) {
        index += in.SignedVar();
        if (index < 0 || index >= static_cast<std::int64_t>(pointCount)) in.Fail();
        idx = static_cast<std::uint32_t>(index);
    }
    return in.ok();
}

float OutlineDistance(const MapPlace& place, engine::Vec2 p) {
    float best = std::numeric_limits<float>::infinity();
    for (const auto& ring : place.rings)
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const engine::Vec2 a = place.points[ring[j]], ab = place.points[ring[i]] - a;
            const float len2 = ab.x * ab.x + ab.y * ab.y;
            const float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.f, 1.f) : 0.f;
            best = std::min(best, engine::Vec2::Distance(p, a + ab * t));
        }
    return best;
}

}  // namespace

std::shared_ptr<const WorldMap> WorldMap::FromBytes(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    const std::uint8_t* magic = nullptr;
    if (!in.Take(sizeof kMagic, &magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0)
        return nullptr;
    const std::uint16_t flags = in.U16();
    if (flags > 1) return nullptr;

    auto map = std::shared_ptr<WorldMap>(new WorldMap());
    map->world_ = in.RectF();
    if (!in.ok() || !(map->world_.width > 0) || !(map->world_.height > 0)) return nullptr;

    const std::uint16_t regionCount = in.U16();
    for (std::uint16_t r = 0; r < regionCount && in.ok(); ++r) {
        Region region;
        region.key = in.Str();
        region.view = in.RectF();
        if (region.key.empty() || !(region.view.width > 0) || !(region.view.height > 0)) in.Fail();
        map->regions_.push_back(std::move(region));
    }

    std::set<std::string, std::less<>> ids;
    const std::uint16_t placeCount = in.U16();
    map->places_.reserve(placeCount);
    for (std::uint16_t i = 0; i < placeCount && in.ok(); ++i) {
        MapPlace place;
        place.id = in.Str();
        place.marker = {in.F32(), in.F32()};
        place.markerRadius = in.F32();
        place.capital = place.marker;
        if (flags & 1) place.capital = {in.F32(), in.F32()};
        if (place.id.empty() || !ids.insert(place.id).second || !(place.markerRadius >= 0))
            in.Fail();
        if (!in.ok() || !ReadShape(in, map->world_, place)) return nullptr;

        const engine::Rect shape = BoundsOf(place.points);
        const engine::Rect ring = place.markerRadius > 0
                                      ? engine::Rect(place.marker.x - place.markerRadius,
                                                     place.marker.y - place.markerRadius,
                                                     2 * place.markerRadius, 2 * place.markerRadius)
                                      : engine::Rect();
        if (place.points.empty() && place.markerRadius <= 0)
            return nullptr;  // a place with nothing to draw
        for (const auto& r : place.rings) {
            std::vector<engine::Vec2> pts;
            pts.reserve(r.size());
            for (const auto i : r) pts.push_back(place.points[i]);
            const engine::Rect b = BoundsOf(pts);
            if (InsideClosed(b, place.marker) && b.width * b.height > place.mainBounds.width * place.mainBounds.height)
                place.mainBounds = b;
        }
        if (place.points.empty())
            place.bounds = ring;
        else if (place.markerRadius > 0)
            place.bounds = Union(shape, ring);
        else
            place.bounds = shape;
        map->shapeBounds_.push_back(shape);
        map->places_.push_back(std::move(place));
    }
    if (flags & 1) {
        const std::uint16_t landCount = in.U16();
        for (std::uint16_t i = 0; i < landCount && in.ok(); ++i) {
            MapPlace piece;
            const std::uint8_t kind = in.U8();
            if (kind > 1) in.Fail();
            piece.disputed = kind == 1;
            piece.id = in.Str();
            if (!in.ok() || !ReadShape(in, map->world_, piece) || piece.points.empty()) return nullptr;
            piece.bounds = BoundsOf(piece.points);
            piece.marker = piece.bounds.center();
            map->land_.push_back(std::move(piece));
        }
    }
    if (!in.ok() || !in.AtEnd()) return nullptr;
    for (auto& place : map->places_) {
        float nearest = std::max(map->world_.width, map->world_.height);
        for (const auto& other : map->places_) {
            if (&other == &place) continue;
            nearest = std::min(nearest, engine::Vec2::Distance(place.marker, other.marker));
            // A capital round the place itself (Rome round the Vatican) leaves
            // the place its own ring.
            const float capital = engine::Vec2::Distance(place.marker, other.capital);
            if (capital > kAroundPlace) nearest = std::min(nearest, capital);
        }
        place.reach = nearest / 2;
    }
    return map;
}

std::shared_ptr<const WorldMap> WorldMap::Load() {
    // Shared while anyone holds it, like the engine's other assets (main thread,
    // as Resources is).
    static std::weak_ptr<const WorldMap> cache;
    if (auto held = cache.lock()) return held;
    const auto path = engine::Resources::ResolvePath("maps/world", {"bin"});
    if (!path) {
        engine::Log::Error("World map maps/world.bin is missing");
        return nullptr;
    }
    const auto bytes = engine::ReadAssetFile(*path);
    if (!bytes) {
        engine::Log::Error("World map " + *path + " cannot be read");
        return nullptr;
    }
    auto map = FromBytes(*bytes);
    if (!map) {
        engine::Log::Error("World map " + *path + " is malformed");
        return nullptr;
    }
    cache = map;
    return map;
}

const std::vector<MapPlace>& WorldMap::Places() const { return places_; }

const MapPlace* WorldMap::Find(std::string_view id) const {
    for (const auto& place : places_)
        if (place.id == id) return &place;
    return nullptr;
}

engine::Rect WorldMap::WorldBounds() const { return world_; }

engine::Rect WorldMap::RegionView(std::string_view region) const {
    for (const auto& r : regions_)
        if (r.key == region) return r.view;
    return world_;
}

const std::vector<MapPlace>& WorldMap::NeutralLand() const { return land_; }

bool WorldMap::IsSmall(const MapPlace& place, float finger) {
    return place.markerRadius > 0 || std::max(place.bounds.width, place.bounds.height) < finger;
}

const MapPlace* WorldMap::HitTest(engine::Vec2 p, float ring, float finger) const {
    // A small place is hard to hit: within its zone it wins over the shape it
    // lies on or beside. Zones stop halfway to the next marker, so they seldom
    // meet; where they do, the nearer marker wins.
    const MapPlace* small = nullptr;
    float smallDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const MapPlace& place = places_[i];
        if (!IsSmall(place, finger)) continue;
        const float own = place.markerRadius > 0 ? std::max(ring, place.markerRadius) : 0.f;
        const float zone = std::min(std::max(finger, own), place.reach);
        const float d = engine::Vec2::Distance(p, place.marker);
        if (d > zone) continue;
        if (d < smallDistance) {
            smallDistance = d;
            small = &place;
        }
    }
    if (small) return small;
    // Where shapes overlap (a small territory drawn from finer data over its
    // neighbour, an enclave whose hole was too small to keep) the smaller one wins.
    const MapPlace* inside = nullptr;
    float insideArea = 0;
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (places_[i].rings.empty() || !InsideClosed(shapeBounds_[i], p)) continue;
        const float area = shapeBounds_[i].width * shapeBounds_[i].height;
        if ((!inside || area < insideArea) && ShapeContains(places_[i], p)) {
            inside = &places_[i];
            insideArea = area;
        }
    }
    if (inside || ring <= 0) return inside;
    for (const auto& piece : land_)
        if (InsideClosed(piece.bounds, p) && ShapeContains(piece, p)) return nullptr;
    // On the sea a ring's width off a coast (a capital the simplified coast
    // left just outside): the nearest coast.
    const MapPlace* coast = nullptr;
    float best = ring;
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const engine::Rect b = shapeBounds_[i];
        if (places_[i].rings.empty() || p.x < b.xMin() - best || p.x > b.xMax() + best || p.y < b.yMin() - best ||
            p.y > b.yMax() + best)
            continue;
        const float d = OutlineDistance(places_[i], p);
        if (d < best) {
            best = d;
            coast = &places_[i];
        }
    }
    return coast;
}

}  // namespace quiz
