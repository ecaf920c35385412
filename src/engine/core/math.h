/*
 * Float arithmetic for positions, colours and rectangles, written inline so that it needs no
 * source file. Scalar clamping and interpolation come first, and the value types' own Lerp
 * functions reuse Clamp01, so they stop at their end values. Each == compares floats exactly;
 * Approximately is the tolerant test for scalars. The Describe templates pass each field's name
 * and a mutable reference to a callable, so one listing can serve both reading and writing.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

// Small value types shared by the whole engine.
//
// Coordinates: x to the right, y UP. A canvas has its origin at the bottom-left
// of the screen, so a rect's yMin is its bottom edge and yMax its top edge.
// Rotations are in degrees, counter-clockwise, about z.
namespace engine {

// The upper bound is applied last, so it wins when the bounds are swapped: Clamp(5, 10, 0) first
// rises to 10, then drops to 0. A NaN passes through unchanged.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
// t is held to 0..1, so Lerp(10, 20, 1.5) gives 20, where LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero. A falling range works too: InverseLerp(10, 0,
// 2.5) is -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
// The tolerance is absolute and does not grow with the values. Near 1000, neighbouring floats are
// about 0.00006 apart, so the default accepts only equal values there; pass a larger eps for big
// coordinates.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    // Component-wise product, as used for anchors and scales.
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    friend constexpr bool operator==(Vec2, Vec2) = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

    template <class F>
    void Describe(F& f) { f("x", x); f("y", y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Lets a Vec2 be passed where a Vec3 is expected, with z set to 0; the way back is the
    // explicit xy(), which drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like a game engine's
    constexpr Vec2 xy() const { return {x, y}; }

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    friend constexpr bool operator==(Vec3, Vec3) = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 One() { return {1, 1, 1}; }

    template <class F>
    void Describe(F& f) { f("x", x); f("y", y); f("z", z); }
};

// The default is opaque black, not transparent; Clear() is the one with zero alpha. Channels are
// not clamped, so arithmetic may take them outside 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    friend constexpr bool operator==(Color, Color) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // "#RGB", "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nullopt when malformed.
    static std::optional<Color> FromHex(std::string_view hex) {
        if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
        // Gives -1 for anything but a hex digit, which makes the whole parse fail.
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Prefilled with 15 so that a six-digit colour, which sets only v[0] to v[5], gets alpha
        // 15 * 16 + 15 = 255, fully opaque.
        int v[8] = {15, 15, 15, 15, 15, 15, 15, 15};
        // Also keeps the loop below inside the eight slots of v.
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        for (size_t i = 0; i < hex.size(); ++i) {
            v[i] = nibble(hex[i]);
            if (v[i] < 0) return std::nullopt;
        }
        if (hex.size() == 3) {
            // A short digit stands for itself doubled, and d * 17 equals d * 16 + d. "#F80" gives
            // 255, 136 and 0, the same as "#FF8800".
            return Color(v[0] * 17 / 255.f, v[1] * 17 / 255.f, v[2] * 17 / 255.f, 1.f);
        }
        // Joins two digits, high one first: "80" is 8 * 16 + 0 = 128, about 0.502.
        auto byte = [&](int i) { return (v[i] * 16 + v[i + 1]) / 255.f; };
        return Color(byte(0), byte(2), byte(4), byte(6));
    }

    static Color Lerp(Color x, Color y, float t) {
        t = Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    // As a JSON record {"r":..,"g":..,"b":..,"a":..}.
    template <class F>
    void Describe(F& f) { f("r", r); f("g", g); f("b", b); f("a", a); }
};

// Stored as the bottom-left corner plus a size. Nothing normalises a negative size; such a rect,
// like an empty one, contains no point.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    // Converts edges to a size: MinMax(10, 20, 30, 50) has width 20 and height 30. The edges are
    // not sorted, so swapped ones give a negative size.
    static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    // The axis-aligned rect around four corners (a rotated or scaled box).
    static constexpr Rect Enclosing(const Vec3 (&c)[4]) {
        // Starting from the first corner rather than from zero keeps the origin out of the result
        // when the box lies away from it.
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (int i = 1; i < 4; ++i) {
            x0 = c[i].x < x0 ? c[i].x : x0;
            x1 = c[i].x > x1 ? c[i].x : x1;
            y0 = c[i].y < y0 ? c[i].y : y0;
            y1 = c[i].y > y1 ? c[i].y : y1;
        }
        return MinMax(x0, y0, x1, y1);
    }
    friend constexpr bool operator==(Rect, Rect) = default;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }  // bottom edge (y up)
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }  // top edge
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Half-open on the max edges so that adjacent rects never both claim a point.
    constexpr bool Contains(Vec2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // Strict comparisons, so rects that only share an edge do not overlap: 0..10 and 10..20 fail
    // on 10 < 10. A zero-width rect strictly inside another still counts as overlapping.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};

}  // namespace engine
