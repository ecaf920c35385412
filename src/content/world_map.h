#pragma once
// The world map the Map mode and the learn cards draw: every country's shape,
// already projected and triangulated by tools/build_map.py, read from the
// built-in asset "maps/world" (assets/maps/world.bin).
//
// File layout (little-endian, no padding; f32 is IEEE-754 single, u16 unsigned;
// var is an unsigned LEB128 number of at most 5 bytes, svar a zigzag-coded signed
// one: 0, -1, 1, -2 ... stored as 0, 1, 2, 3 ...):
//   magic      6 bytes  "GQMAP1"
//   flags      u16      0, or 1: each place has its capital and neutral land
//                       follows the places (readers refuse other values)
//   world      4 x f32  x, y, width, height of WorldBounds() (width, height > 0)
//   regions    u16      count, then per region:
//                u8 key length, key bytes, 4 x f32 view x, y, width, height
//   places     u16      count, then per place:
//                u8 id length, id bytes (unique, not empty)
//                3 x f32  marker x, marker y, marker radius (>= 0)
//                2 x f32  (flags 1 only) capital x, y
//                var      ring count, then that many var ring lengths (>= 3 each);
//                         the points are stored ring after ring, so point count =
//                         sum of the lengths and ring i is the next run of indices
//                pointCount x (svar dx, svar dy)  steps from the previous point
//                         (from 0,0 for a place's first) on a 65535-step grid over
//                         the world rect: x = world.x + qx * world.width / 65535,
//                         0 <= qx, qy <= 65535
//                var      triangle count, then 3 svar per triangle, each index as
//                         the step from the previous one (from 0); every index <
//                         pointCount
//   land       (flags 1 only) u16 count, then per piece of land that is none of
//                our places: u8 kind (0 neutral, 1 disputed), u8 name length,
//                name bytes (the source's), then rings, points and triangles
//                as a place's
//   nothing may follow the last place (or piece of land).
// Coordinates are projected map units, x to the right and y DOWN (screen-like).
// Quantising on one grid keeps a vertex two neighbours share exactly equal in both.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace quiz {

struct MapPlace {
    std::string id;                                 // our identifier ("france")
    engine::Rect bounds;                            // of its shape (or of its marker ring)
    engine::Rect mainBounds;  // of the largest outline round the marker (empty: none)
    std::vector<engine::Vec2> points;               // every vertex of every polygon
    std::vector<std::uint32_t> triangles;           // 3 indices into points per triangle
    std::vector<std::vector<std::uint32_t>> rings;  // outline loops, indices into points
    engine::Vec2 marker;                            // label / marker centre (always set)
    float markerRadius = 0;  // > 0: too small to see, drawn and hit as a ring
    engine::Vec2 capital;  // where the capital is (the marker when the map has none)
    // Half the way from the marker to the nearest other place's marker or
    // capital: as far as a small place's tap zone reaches, so it never takes
    // a neighbour's middle or its capital. A capital round the place itself
    // (Rome round the Vatican, within about 10 km) does not count.
    float reach = 0;
    bool disputed = false;  // neutral land only: its status is in dispute
};

class WorldMap {
  public:
    // The built-in asset ("maps/world" through engine Resources/asset files);
    // null and one logged error when it is missing or malformed.
    static std::shared_ptr<const WorldMap> Load();
    static std::shared_ptr<const WorldMap> FromBytes(std::span<const std::uint8_t> bytes);

    const std::vector<MapPlace>& Places() const;
    const MapPlace* Find(std::string_view id) const;
    engine::Rect WorldBounds() const;
    // The fitted view of a region key: "all", "europe", "asia", "africa", "na",
    // "sa", "oceania" (the keys CountryContent uses); WorldBounds() for others.
    engine::Rect RegionView(std::string_view region) const;
    // Land that is none of our places (Antarctica, Western Sahara, New
    // Caledonia ...): drawn, never tapped.
    const std::vector<MapPlace>& NeutralLand() const;
    // Whether a place counts as small for a finger of `finger` map units: it has
    // a marker ring, or its shape is narrower than the finger.
    static bool IsSmall(const MapPlace& place, float finger);
    // The place a tap at p means. Small places come first, the nearest marker
    // winning: a place with a ring within the ring's radius (`ring` map units,
    // or its own ring when larger), every small place within `finger`; each
    // zone no further than the place's reach. Else the smallest shape that
    // contains p; else the nearest coast within `ring`; else null (the sea,
    // neutral land).
    const MapPlace* HitTest(engine::Vec2 p, float ring = 0, float finger = 0) const;

  private:
    struct Region {
        std::string key;
        engine::Rect view;
    };
    std::vector<MapPlace> places_;
    std::vector<MapPlace> land_;
    std::vector<engine::Rect> shapeBounds_;  // per place, of its rings only (empty rect: no shape)
    std::vector<Region> regions_;
    engine::Rect world_;
};

}  // namespace quiz
