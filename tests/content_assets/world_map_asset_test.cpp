// Checks the shipped world map (assets/maps/world.bin, built by tools/build_map.py)
// against the country table: every identifier can be shown and tapped, each
// region's view frames its members, and neighbours meet without gaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/world_map.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "presentation/map_view.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using engine::Rect;
using engine::Vec2;

namespace {

const fs::path kAssets = GEOQUIZ_ASSET_DIR;

// identifier -> its regions, from tools/data/countries.csv (no quoted field
// holds a comma before the regions column).
std::map<std::string, std::vector<std::string>> ReadCountryRegions() {
    std::ifstream in(kAssets.parent_path() / "tools" / "data" / "countries.csv");
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    for (std::stringstream s(line); std::getline(s, line, ',');) header.push_back(line);
    const auto column = [&](const std::string& name) {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return i;
        ADD_FAILURE() << "countries.csv has no column " << name;
        return size_t{0};
    };
    const size_t idColumn = column("identifier"), regionsColumn = column("regions");
    std::map<std::string, std::vector<std::string>> out;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        for (std::stringstream s(line); std::getline(s, line, ',');) fields.push_back(line);
        if (fields.size() <= regionsColumn) continue;
        std::vector<std::string> regions{"all"};
        std::stringstream r(fields[regionsColumn]);
        for (std::string key; r >> key;) regions.push_back(key);
        out[fields[idColumn]] = regions;
    }
    return out;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::fmax(0.f, std::fmin(1.f, t));
    return Vec2::Distance(p, a + ab * t);
}

float OutlineDistance(Vec2 p, const quiz::MapPlace& place) {
    float best = INFINITY;
    for (const auto& ring : place.rings)
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
            best =
                std::fmin(best, SegmentDistance(p, place.points[ring[j]], place.points[ring[i]]));
    return best;
}

float TriangleArea(const quiz::MapPlace& place, size_t t) {
    const Vec2 a = place.points[place.triangles[t]], b = place.points[place.triangles[t + 1]],
               c = place.points[place.triangles[t + 2]];
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

float RingArea(const quiz::MapPlace& place, const std::vector<std::uint32_t>& ring) {
    double s = 0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vec2 a = place.points[ring[j]], b = place.points[ring[i]];
        s += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(std::fabs(s) / 2);
}

bool Contains(Rect r, Vec2 p) {
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

bool InsideRing(Vec2 p, const quiz::MapPlace& place, const std::vector<std::uint32_t>& ring) {
    bool inside = false;
    for (size_t a = 0, b = ring.size() - 1; a < ring.size(); b = a++) {
        const Vec2 u = place.points[ring[a]], v = place.points[ring[b]];
        if ((u.y > p.y) != (v.y > p.y) && p.x < (v.x - u.x) * (p.y - u.y) / (v.y - u.y) + u.x)
            inside = !inside;
    }
    return inside;
}

// Even-odd over all rings, as the game's hit test counts.
bool InsidePlace(Vec2 p, const quiz::MapPlace& place) {
    int crossings = 0;
    for (const auto& ring : place.rings) crossings += InsideRing(p, place, ring) ? 1 : 0;
    return crossings % 2 == 1;
}

// identifier -> its capital as longitude, latitude (tools/data/reference_points.csv,
// written by tools/build_map.py from the gazetteer).
std::map<std::string, Vec2> ReadCapitals() {
    std::ifstream in(kAssets.parent_path() / "tools" / "data" / "reference_points.csv");
    std::string line;
    std::getline(in, line);
    std::map<std::string, Vec2> out;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        for (std::stringstream s(line); std::getline(s, line, ',');) fields.push_back(line);
        if (fields.size() == 4) out[fields[0]] = {std::stof(fields[2]), std::stof(fields[3])};
    }
    return out;
}

// The map's projection (Miller cylindrical, y down), moved by whole turns to
// lie nearest the place, as the map moves shapes across the antimeridian.
Vec2 Project(Vec2 lonLat, const quiz::MapPlace& place) {
    const double lat = std::clamp(static_cast<double>(lonLat.y), -89.9, 89.9) * M_PI / 180;
    const float y = static_cast<float>(-1.25 * std::log(std::tan(M_PI / 4 + 0.4 * lat)) * 180 / M_PI);
    Vec2 best{lonLat.x, y};
    for (const float turn : {-360.f, 360.f}) {
        const Vec2 p{lonLat.x + turn, y};
        if (std::fabs(p.x - place.bounds.center().x) < std::fabs(best.x - place.bounds.center().x)) best = p;
    }
    return best;
}

class WorldMapAsset : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::Resources::SetRoots({kAssets.string()});
        map_ = quiz::WorldMap::Load();
        regions_ = ReadCountryRegions();
    }
    static void TearDownTestSuite() {
        map_.reset();
        engine::Resources::ResetRoots();
    }
    void SetUp() override { ASSERT_TRUE(map_) << "assets/maps/world.bin did not load"; }

    // The "find it" map's rect, canvas units, and the scale a region's view is fitted at in it.
    static constexpr Vec2 kFindMap{1040, 1380};
    static float FittedScale(const std::string& region) {
        const Rect view = map_->RegionView(region);
        return std::min(kFindMap.x / view.width, kFindMap.y / view.height);
    }

    static inline std::shared_ptr<const quiz::WorldMap> map_;
    static inline std::map<std::string, std::vector<std::string>> regions_;
};

// At the fitted scale of each of its regions, a tap at a place's capital (at
// its marker, on the capital's island, where the simplified coast leaves the
// capital outside) names that place. A place too small for a finger there is
// found at the zoom its "find it" question starts at, and a tap a finger's
// tolerance off its marker, any of four ways, still names it.
TEST_F(WorldMapAsset, ATapAtEveryCapitalNamesItsPlaceAndSmallPlacesForgiveAFinger) {
    const auto capitals = ReadCapitals();
    ASSERT_EQ(capitals.size(), 222u);
    int zoomedSmall = 0;
    for (const auto& place : map_->Places()) {
        ASSERT_TRUE(capitals.count(place.id)) << place.id << " has no reference point";
        Vec2 at = Project(capitals.at(place.id), place);
        // A capital outside the place as drawn (on an islet the source leaves
        // out, or Jerusalem, drawn in the West Bank) is stood in for by the
        // marker, on the capital's island; one just off the simplified coast is
        // not. Rome, round the Vatican, is the Vatican's to a tap.
        const bool inOther = std::any_of(map_->Places().begin(), map_->Places().end(),
                                         [&](const auto& other) { return &other != &place && InsidePlace(at, other); });
        const bool offCoast = !InsidePlace(at, place) && (inOther || OutlineDistance(at, place) > 0.05f);
        const bool around = place.id == "italy";
        if (offCoast || around) at = place.marker;
        for (const auto& region : regions_.at(place.id)) {
            SCOPED_TRACE(place.id + " in " + region);
            const float scale = FittedScale(region);
            const float ring = quiz::MapView::kMinRingRadius / scale;
            const float finger = quiz::MapView::kFingerTolerance / scale;
            const quiz::MapPlace* hit = map_->HitTest(at, ring, finger);
            EXPECT_EQ(hit ? hit->id : "the sea", place.id)
                << "a tap at " << (offCoast || around ? "the marker" : "the capital") << " " << at.x << "," << at.y;
            if (!quiz::WorldMap::IsSmall(place, finger)) continue;
            const float zoom = quiz::MapView::FindZoom(place, finger);
            const Rect world = map_->WorldBounds();
            const float closest = quiz::MapView::kMaxZoom * std::min(kFindMap.x / world.width, kFindMap.y / world.height);
            EXPECT_LE(scale * zoom, closest) << "zoomed in further than the view goes";
            if (!quiz::WorldMap::IsSmall(place, finger / zoom)) continue;  // a finger wide by then
            ++zoomedSmall;
            const float off = 0.99f * finger / zoom;
            for (const Vec2 step : {Vec2{off, 0}, Vec2{-off, 0}, Vec2{0, off}, Vec2{0, -off}}) {
                const quiz::MapPlace* near = map_->HitTest(place.marker + step, ring / zoom, finger / zoom);
                EXPECT_EQ(near ? near->id : "the sea", place.id)
                    << "a finger off its marker by " << step.x << "," << step.y << " at " << zoom << " times";
            }
        }
    }
    EXPECT_GT(zoomedSmall, 60) << "every place with a ring is small, zoomed in or not";
}

// Whose land a point is: Crimea is Ukraine's, Western Sahara neutral and in
// dispute (its coast too, which the source gives Morocco up to the berm), New
// Caledonia and Saint Helena neutral land, the Vatican and San Marino holes in
// Italy, Kiribati's ring on Tarawa.
TEST_F(WorldMapAsset, EveryPieceOfLandHasTheRightOwner) {
    const quiz::MapPlace* anyPlace = &map_->Places().front();
    struct Case {
        Vec2 lonLat;
        const char* owner;  // an identifier, "neutral" or "disputed"
    } cases[] = {
        {{34.10f, 44.95f}, "ukraine"},  {{33.5f, 45.3f}, "ukraine"},     {{39.0f, 45.0f}, "russia"},
        {{-12.9f, 24.5f}, "disputed"}, {{-10.0f, 26.5f}, "disputed"},   {{-8.0f, 31.6f}, "morocco"},
        {{165.5f, -21.3f}, "neutral"}, {{-5.72f, -15.96f}, "neutral"}, {{12.5f, 41.9f}, "italy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        const Vec2 p = Project(c.lonLat, *anyPlace);
        std::string owner = "the sea";
        for (const auto& piece : map_->NeutralLand())
            if (InsidePlace(p, piece)) owner = piece.disputed ? "disputed" : "neutral";
        for (const auto& place : map_->Places())
            if (InsidePlace(p, place)) owner = place.id;
        EXPECT_EQ(owner, c.owner) << c.lonLat.x << "," << c.lonLat.y;
    }
    const quiz::MapPlace* italy = map_->Find("italy");
    for (const char* enclave : {"vatican city", "san marino"})
        EXPECT_FALSE(InsidePlace(map_->Find(enclave)->marker, *italy)) << enclave << " has no hole in Italy";
    const quiz::MapPlace* kiribati = map_->Find("kiribati");
    EXPECT_LT(Vec2::Distance(kiribati->marker, Project({173.0f, 1.4f}, *kiribati)), 1.f) << "the ring is not on Tarawa";
}

TEST_F(WorldMapAsset, EveryIdentifierIsPlacedAndTapsOnItself) {
    ASSERT_EQ(regions_.size(), 222u);
    std::set<std::string> onMap;
    for (const auto& place : map_->Places()) {
        onMap.insert(place.id);
        EXPECT_TRUE(regions_.count(place.id))
            << place.id << " is on the map but not in the country table";
        EXPECT_TRUE(!place.triangles.empty() || place.markerRadius > 0)
            << place.id << " has nothing to draw";
        // Two identifiers mapped to one geometry (or a label outside the shape)
        // would hand this tap to someone else.
        const quiz::MapPlace* hit = map_->HitTest(place.marker);
        ASSERT_TRUE(hit) << place.id << ": a tap on its marker hits nothing";
        EXPECT_EQ(hit->id, place.id) << "a tap on " << place.id << "'s marker";
    }
    for (const auto& [id, regions] : regions_)
        EXPECT_TRUE(onMap.count(id)) << id << " is not on the map";
}

// Whether ring i lies inside ring j, judged by a vertex of i that is not on j
// (rings of one place may touch at a vertex).
bool RingInside(const quiz::MapPlace& place, size_t i, size_t j) {
    quiz::MapPlace outer;
    outer.points = place.points;
    outer.rings = {place.rings[j]};
    for (const auto idx : place.rings[i]) {
        const Vec2 p = place.points[idx];
        if (OutlineDistance(p, outer) > 1e-4f) return InsideRing(p, place, place.rings[j]);
    }
    return false;
}

// A triangulation that failed on a ring leaves part of a country unfilled.
TEST_F(WorldMapAsset, TrianglesFillEveryShape) {
    for (const auto& place : map_->Places()) {
        if (place.rings.empty()) continue;
        float triangles = 0, filled = 0;
        for (size_t t = 0; t < place.triangles.size(); t += 3) triangles += TriangleArea(place, t);
        // A ring inside an odd number of larger rings is a hole: the filled area
        // is the outer rings' minus the holes'.
        std::vector<float> areas;
        std::vector<Rect> boxes;
        for (const auto& ring : place.rings) {
            areas.push_back(RingArea(place, ring));
            float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            for (const auto idx : ring) {
                x0 = std::fmin(x0, place.points[idx].x);
                x1 = std::fmax(x1, place.points[idx].x);
                y0 = std::fmin(y0, place.points[idx].y);
                y1 = std::fmax(y1, place.points[idx].y);
            }
            boxes.push_back(Rect::MinMax(x0, y0, x1, y1));
        }
        for (size_t i = 0; i < place.rings.size(); ++i) {
            int around = 0;
            for (size_t j = 0; j < place.rings.size(); ++j) {
                if (j == i || areas[j] <= areas[i] || !Contains(boxes[j], boxes[i].min()) ||
                    !Contains(boxes[j], boxes[i].max()))
                    continue;
                around += RingInside(place, i, j) ? 1 : 0;
            }
            filled += around % 2 ? -areas[i] : areas[i];
        }
        EXPECT_NEAR(triangles, filled, 0.01f * filled + 1e-4f) << place.id;
    }
}

TEST_F(WorldMapAsset, EveryPlaceLiesInItsRegionsViews) {
    const Rect world = map_->WorldBounds();
    for (const char* region : {"all", "europe", "asia", "africa", "na", "sa", "oceania"}) {
        const Rect view = map_->RegionView(region);
        EXPECT_TRUE(view.xMin() >= world.xMin() && view.xMax() <= world.xMax() &&
                    view.yMin() >= world.yMin() && view.yMax() <= world.yMax())
            << region << " view leaves the world";
    }
    for (const auto& place : map_->Places()) {
        for (const auto& region : regions_.at(place.id)) {
            const Rect view = map_->RegionView(region);
            SCOPED_TRACE(place.id + " in " + region);
            if (place.markerRadius > 0) {
                const float r = place.markerRadius;
                EXPECT_TRUE(Contains(view, place.marker - Vec2(r, r)) &&
                            Contains(view, place.marker + Vec2(r, r)))
                    << "marker ring outside the view";
                continue;
            }
            // Most of the place must be in view: Russia in Europe is the smallest
            // share, its land west of the Urals.
            float total = 0, seen = 0;
            for (size_t t = 0; t < place.triangles.size(); t += 3) {
                const float a = TriangleArea(place, t);
                const Vec2 c =
                    (place.points[place.triangles[t]] + place.points[place.triangles[t + 1]] +
                     place.points[place.triangles[t + 2]]) /
                    3;
                total += a;
                if (Contains(view, c)) seen += a;
            }
            EXPECT_GE(seen, 0.1f * total) << "only " << seen / total << " of its area is in view";
        }
    }
}

// Drawn in order, a small place lying on a bigger one (Gibraltar, drawn from
// finer data over Spain) must come after it, or it is painted over.
TEST_F(WorldMapAsset, PlacesComeLargestFirst) {
    float previous = INFINITY;
    std::string previousId;
    for (const auto& place : map_->Places()) {
        float area = 0;
        for (size_t t = 0; t < place.triangles.size(); t += 3) area += TriangleArea(place, t);
        EXPECT_LE(area, previous * 1.01f + 1e-4f)
            << place.id << " comes after the smaller " << previousId;
        previous = area;
        previousId = place.id;
    }
    const auto& places = map_->Places();
    const auto at = [&](const char* id) { return map_->Find(id) - places.data(); };
    EXPECT_LT(at("spain"), at("gibraltar"));
    EXPECT_LT(at("italy"), at("vatican city"));
    EXPECT_LT(at("south africa"), at("lesotho"));
}

// Europe stops at the Urals instead of reaching Russia's Pacific coast; Oceania is
// one piece across the antimeridian instead of the whole world's width.
TEST_F(WorldMapAsset, RegionViewsFrameTheRegionNotItsFarOutliers) {
    const Rect world = map_->WorldBounds();
    const Rect europe = map_->RegionView("europe");
    EXPECT_LT(europe.xMax(), map_->Find("kazakhstan")->bounds.center().x);
    EXPECT_LT(europe.width, world.width / 3);
    const Rect oceania = map_->RegionView("oceania");
    EXPECT_LT(oceania.width, world.width / 3);
    for (const char* id : {"australia", "samoa", "tonga", "fiji", "kiribati"})
        EXPECT_TRUE(Contains(oceania, map_->Find(id)->marker)) << id;
    // France's overseas departments are France, but do not stretch Europe to South America.
    EXPECT_GT(europe.xMin(), map_->Find("brazil")->bounds.xMax());
}

// Shared borders are simplified once, so each edge of one neighbour's border
// runs along the other's outline: no sliver of sea between them, no overlap.
// Borders simplified apart would also leave vertices a hair off the other side.
TEST_F(WorldMapAsset, NeighboursMeetWithoutGaps) {
    const std::pair<const char*, const char*> borders[] = {
        {"france", "spain"},  {"germany", "poland"}, {"argentina", "chile"},
        {"serbia", "kosovo"}, {"russia", "finland"}, {"brazil", "bolivia"},
    };
    const float onLine = map_->WorldBounds().width / 65535.f;  // one grid step
    for (const auto& [a, b] : borders) {
        const quiz::MapPlace* pa = map_->Find(a);
        const quiz::MapPlace* pb = map_->Find(b);
        ASSERT_TRUE(pa && pb) << a << " / " << b;
        int borderEdges = 0;
        for (const auto& ring : pa->rings) {
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const Vec2 u = pa->points[ring[j]], v = pa->points[ring[i]];
                const float du = OutlineDistance(u, *pb);
                EXPECT_FALSE(du > onLine && du < 0.02f)
                    << a << " vertex at " << u.x << "," << u.y << " is " << du << " off " << b;
                if (du > onLine || OutlineDistance(v, *pb) > onLine) continue;
                ++borderEdges;
                const Vec2 mid = (u + v) / 2;
                EXPECT_LE(OutlineDistance(mid, *pb), onLine)
                    << a << "'s border edge at " << mid.x << "," << mid.y << " leaves " << b
                    << "'s outline";
            }
        }
        EXPECT_GE(borderEdges, 5) << a << " and " << b << " share too short a border";
    }
}

TEST_F(WorldMapAsset, IsCompactAndSaysWhereItCameFrom) {
    EXPECT_LE(fs::file_size(kAssets / "maps" / "world.bin"), 512u * 1024u);
    std::ifstream in(kAssets / "maps" / "PROVENANCE.md");
    ASSERT_TRUE(in) << "assets/maps/PROVENANCE.md is missing";
    std::stringstream text;
    text << in.rdbuf();
    for (const char* must :
         {"Natural Earth", "world-atlas@2.0.2", "public domain", "tools/build_map.py", "earcut@"})
        EXPECT_NE(text.str().find(must), std::string::npos)
            << "PROVENANCE.md does not mention " << must;
}

TEST(WorldMapLoad, MissingAssetGivesNullAndOneError) {
    TempDir empty;
    engine::Resources::SetRoots({empty.path()});
    engine::Log::SetPrintEnabled(false);
    engine::LogCapture log;
    EXPECT_EQ(quiz::WorldMap::Load(), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("maps/world"));

    fs::create_directories(fs::path(empty.path()) / "maps");
    std::ofstream(fs::path(empty.path()) / "maps" / "world.bin", std::ios::binary)
        << "GQMAP1 truncated";
    log.Clear();
    EXPECT_EQ(quiz::WorldMap::Load(), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("malformed"));
    engine::Resources::ResetRoots();
    engine::Log::SetPrintEnabled(true);
}

}  // namespace
