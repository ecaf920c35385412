#include "content/world_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "support/map_bytes.h"

namespace quiz {
namespace {

using engine::Rect;
using engine::Vec2;

std::vector<Vec2> Square(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Two neighbours sharing the edge x = 40, an enclave in a hole of "west", a place
// known only by its marker, a small island with both a shape and a marker, and
// a small shape drawn over its neighbour.
struct Fixture {
    Rect world{0, 0, 100, 100};
    std::vector<testmap::Region> regions{{"europe", {5, 5, 70, 40}}};
    std::vector<testmap::Place> places{
        {"west", {Square(10, 10, 40, 40), Square(20, 20, 30, 30)}, {0, 1, 2, 0, 2, 3}, {15, 15}, 0},
        {"enclave", {Square(20, 20, 30, 30)}, {0, 1, 2, 0, 2, 3}, {25, 25}, 0},
        {"east", {Square(40, 10, 70, 40)}, {0, 1, 2, 0, 2, 3}, {55, 25}, 0},
        {"islet", {}, {}, {80, 80}, 3},
        {"rock", {Square(85.9f, 79.9f, 86.1f, 80.1f)}, {0, 1, 2, 0, 2, 3}, {86, 80}, 3},
        {"pebble", {Square(60, 30, 62, 32)}, {0, 1, 2, 0, 2, 3}, {61, 31}, 0},  // lies on east
    };
    // Neutral land west of west, in dispute.
    std::vector<testmap::Land> land{{{"strip", {Square(2, 10, 10, 50)}, {0, 1, 2, 0, 2, 3}, {}, 0}, true}};
    std::vector<std::uint8_t> Bytes() const { return testmap::Write(world, regions, places, land); }
};

TEST(WorldMapTest, ReadsPlacesRegionsAndOutlines) {
    const auto map = WorldMap::FromBytes(Fixture{}.Bytes());
    ASSERT_TRUE(map);
    ASSERT_EQ(map->Places().size(), 6u);
    ASSERT_EQ(map->NeutralLand().size(), 1u);
    EXPECT_EQ(map->NeutralLand()[0].id, "strip");
    EXPECT_TRUE(map->NeutralLand()[0].disputed);
    EXPECT_EQ(map->NeutralLand()[0].triangles.size(), 6u);
    EXPECT_EQ(map->Find("west")->capital, map->Find("west")->marker);
    EXPECT_EQ(map->WorldBounds(), Rect(0, 0, 100, 100));
    EXPECT_EQ(map->RegionView("europe"), Rect(5, 5, 70, 40));
    EXPECT_EQ(map->RegionView("mars"), map->WorldBounds());
    EXPECT_EQ(map->Find("atlantis"), nullptr);

    const MapPlace* west = map->Find("west");
    ASSERT_TRUE(west);
    ASSERT_EQ(west->rings.size(), 2u);
    EXPECT_EQ(west->rings[1], (std::vector<std::uint32_t>{4, 5, 6, 7}));
    ASSERT_EQ(west->points.size(), 8u);
    const float step = 100.f / 65535.f;
    EXPECT_NEAR(west->points[2].x, 40, step);
    EXPECT_NEAR(west->points[2].y, 40, step);
    EXPECT_EQ(west->triangles, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_NEAR(west->bounds.xMax(), 40, step);
    // One grid for all places: a shared border vertex is the same in both.
    EXPECT_EQ(west->points[1], map->Find("east")->points[0]);

    // A marker-only place is bounded by its ring; one with both by the union.
    const MapPlace* islet = map->Find("islet");
    EXPECT_TRUE(islet->points.empty());
    EXPECT_EQ(islet->bounds, Rect(77, 77, 6, 6));
    EXPECT_FLOAT_EQ(islet->markerRadius, 3);
    EXPECT_NEAR(map->Find("rock")->bounds.xMin(), 83, 1e-4);
}

TEST(WorldMapTest, HitTestGivesSmallPlacesTheirZoneThenShapes) {
    const auto map = WorldMap::FromBytes(Fixture{}.Bytes());
    ASSERT_TRUE(map);
    // Half the way to the nearest other marker: islet and rock are 6 apart.
    EXPECT_FLOAT_EQ(map->Find("islet")->reach, 3);
    struct Case {
        Vec2 p;
        float ring, finger;
        const char* want;  // nullptr: nothing hit
    };
    const Case cases[] = {
        {{15, 15}, 0, 0, "west"},
        {{25, 25}, 0, 0, "enclave"},  // in the hole of west
        {{45, 20}, 0, 0, "east"},
        {{61, 31}, 0, 0, "pebble"},  // the smaller of two overlapping shapes
        {{39.9f, 20}, 0, 0, "west"},
        {{80, 80}, 0, 0, "islet"},
        {{82.9f, 80}, 0, 0, "islet"},
        {{83.2f, 80}, 0, 0, "rock"},  // inside both rings, nearer to rock's centre
        {{86, 80}, 0, 0, "rock"},     // in the shape itself
        {{80, 83.5f}, 0, 0, nullptr},  // just past the ring
        {{80, 83.5f}, 2, 0, nullptr},  // a ring drawn smaller than its own
        {{80, 82.9f}, 5, 9, "islet"},  // drawn larger, but no further than its reach
        {{80, 83.5f}, 5, 9, nullptr},
        // A place narrower than a finger wins a finger's tolerance round it, over
        // the shape it lies on, but never past its reach (pebble to east's marker: 4.24).
        {{63.5f, 31}, 0, 0, "east"},
        {{63.5f, 31}, 0, 3, "pebble"},
        {{61, 35}, 0, 10, "pebble"},  // on the sea beside both
        {{65.5f, 31}, 0, 10, "east"},
        {{15, 15}, 0, 100, "west"},  // too big to be small
        {{95, 5}, 5, 5, nullptr},
        {{71, 20}, 2, 0, "east"},   // on the sea by its coast
        {{9, 35}, 2, 0, nullptr},    // on neutral land by west's coast
        {{25, 41}, 2, 0, "west"},    // on the sea by it
        {{-10, -10}, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        const MapPlace* hit = map->HitTest(c.p, c.ring, c.finger);
        SCOPED_TRACE(::testing::Message() << "at " << c.p.x << "," << c.p.y << " ring " << c.ring
                                          << " finger " << c.finger);
        if (!c.want) {
            EXPECT_EQ(hit, nullptr) << hit->id;
        } else {
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->id, c.want);
        }
    }
}

TEST(WorldMapTest, RefusesDamagedBytes) {
    const auto good = Fixture{}.Bytes();
    ASSERT_TRUE(WorldMap::FromBytes(good));
    // Cut anywhere, the file is refused rather than read short.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(WorldMap::FromBytes(std::span(good.data(), n)), nullptr) << "cut at " << n;

    // Any one byte damaged: refused, or read into a map whose indices all stay in range.
    for (std::size_t at = 0; at < good.size(); ++at) {
        auto bytes = good;
        bytes[at] ^= 0xff;
        const auto map = WorldMap::FromBytes(bytes);
        if (!map) continue;
        std::vector<MapPlace> shapes = map->Places();
        shapes.insert(shapes.end(), map->NeutralLand().begin(), map->NeutralLand().end());
        for (const auto& place : shapes) {
            for (const auto idx : place.triangles)
                ASSERT_LT(idx, place.points.size()) << "byte " << at;
            for (const auto& ring : place.rings)
                for (const auto idx : ring) ASSERT_LT(idx, place.points.size()) << "byte " << at;
        }
        map->HitTest({50, 50}, 10, 10);
    }

    struct Case {
        const char* name;
        std::function<void(Fixture&)> edit;
    };
    const Case fixtureCases[] = {
        {"duplicate id", [](Fixture& f) { f.places[1].id = "west"; }},
        {"empty id", [](Fixture& f) { f.places[0].id = ""; }},
        {"index past the points", [](Fixture& f) { f.places[2].triangles[4] = 4; }},
        {"ring of two points", [](Fixture& f) { f.places[2].rings[0].resize(2); }},
        {"negative radius", [](Fixture& f) { f.places[3].markerRadius = -1; }},
        {"neither shape nor marker", [](Fixture& f) { f.places[3].markerRadius = 0; }},
        {"empty world", [](Fixture& f) { f.world.width = 0; }},
        {"world not a number",
         [](Fixture& f) { f.world.height = std::numeric_limits<float>::quiet_NaN(); }},
        {"empty region view", [](Fixture& f) { f.regions[0].view.height = 0; }},
    };
    for (const auto& c : fixtureCases) {
        Fixture f;
        c.edit(f);
        EXPECT_EQ(WorldMap::FromBytes(f.Bytes()), nullptr) << c.name;
    }

    struct ByteCase {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> edit;
    };
    const ByteCase byteCases[] = {
        {"magic", [](auto& b) { b[5] = '2'; }},
        {"unknown flags", [](auto& b) { b[6] = 2; }},
        {"no land section for its flag", [](auto& b) { b[6] = 0; }},
        {"trailing byte", [](auto& b) { b.push_back(0); }},
    };
    for (const auto& c : byteCases) {
        auto bytes = good;
        c.edit(bytes);
        EXPECT_EQ(WorldMap::FromBytes(bytes), nullptr) << c.name;
    }
}

}  // namespace
}  // namespace quiz
