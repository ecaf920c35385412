#pragma once
// Writes world-map bytes in the asset's layout (content/world_map.h) so tests can
// build a small map in code: places are given in map units and quantised onto the
// same 65535-step grid the tool uses.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace testmap {

struct Place {
    std::string id;
    std::vector<std::vector<engine::Vec2>> rings;  // each ring's points in order
    std::vector<std::uint32_t> triangles;  // indices over the rings' points, ring after ring
    engine::Vec2 marker;
    float markerRadius = 0;
};

struct Region {
    std::string key;
    engine::Rect view;
};

class Bytes {
  public:
    std::vector<std::uint8_t> out;

    void U8(std::uint8_t v) { out.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v & 0xff));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
    }
    void F32(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof f);
        U32(bits);
    }
    void Rect(engine::Rect r) {
        F32(r.x);
        F32(r.y);
        F32(r.width);
        F32(r.height);
    }
    // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02.
    void Var(std::uint32_t v) {
        while (v >= 0x80) {
            U8(static_cast<std::uint8_t>((v & 0x7f) | 0x80));
            v >>= 7;
        }
        U8(static_cast<std::uint8_t>(v));
    }
    // Folds the sign into the lowest bit so that small steps either way stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    void SignedVar(std::int64_t v) {
        Var(static_cast<std::uint32_t>(v < 0 ? ((-v) << 1) - 1 : v << 1));
    }
    // The length takes one byte, so a string must not exceed 255 bytes.
    void Str(const std::string& s) {
        U8(static_cast<std::uint8_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
};

inline std::uint16_t Quantise(float v, float origin, float size) {
    // The middle of the range gives 32767.5, which rounds to 32768; values outside the range are
    // clamped to its ends.
    const float q = std::round((v - origin) / size * 65535.f);
    return static_cast<std::uint16_t>(q < 0 ? 0 : (q > 65535.f ? 65535.f : q));
}

// Neutral land: Place's id is its name, its marker and radius unused.
struct Land {
    Place shape;
    bool disputed = false;
};

inline void WriteShape(Bytes& b, engine::Rect world, const Place& p) {
    b.Var(static_cast<std::uint32_t>(p.rings.size()));
    for (const auto& ring : p.rings) b.Var(static_cast<std::uint32_t>(ring.size()));
    std::int64_t qx = 0, qy = 0;
    for (const auto& ring : p.rings)
        for (const auto& v : ring) {
            const std::int64_t x = Quantise(v.x, world.x, world.width), y = Quantise(v.y, world.y, world.height);
            b.SignedVar(x - qx);
            b.SignedVar(y - qy);
            qx = x;
            qy = y;
        }
    b.Var(static_cast<std::uint32_t>(p.triangles.size() / 3));
    std::int64_t last = 0;
    for (const auto idx : p.triangles) {
        b.SignedVar(static_cast<std::int64_t>(idx) - last);
        last = idx;
    }
}

// With land, the later layout: each place's capital (its marker here) and the land after the places.
inline std::vector<std::uint8_t> Write(engine::Rect world, const std::vector<Region>& regions,
                                       const std::vector<Place>& places, const std::vector<Land>& land = {}) {
    Bytes b;
    for (char c : std::string("GQMAP1")) b.U8(static_cast<std::uint8_t>(c));
    b.U16(land.empty() ? 0 : 1);
    b.Rect(world);
    b.U16(static_cast<std::uint16_t>(regions.size()));
    for (const auto& r : regions) {
        b.Str(r.key);
        b.Rect(r.view);
    }
    b.U16(static_cast<std::uint16_t>(places.size()));
    for (const auto& p : places) {
        b.Str(p.id);
        b.F32(p.marker.x);
        b.F32(p.marker.y);
        b.F32(p.markerRadius);
        if (!land.empty()) {
            b.F32(p.marker.x);
            b.F32(p.marker.y);
        }
        WriteShape(b, world, p);
    }
    if (!land.empty()) {
        b.U16(static_cast<std::uint16_t>(land.size()));
        for (const auto& l : land) {
            b.U8(l.disputed ? 1 : 0);
            b.Str(l.shape.id);
            WriteShape(b, world, l.shape);
        }
    }
    return b.out;
}

}  // namespace testmap
