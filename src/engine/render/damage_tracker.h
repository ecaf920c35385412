#pragma once
// Which parts of the screen a new frame changes. A bobbing arrow or a ticking
// timer changes a few hundred pixels; redrawing and presenting the whole
// screen for them costs a CPU renderer milliseconds a frame. The tracker keeps
// one small footprint per draw command of the frame on screen (a hash of what
// it draws and the pixels it can touch) and compares the next frame's against
// it: commands that kept their place and contents cost nothing, the others
// give the rectangles to redraw.
//
// Usage, once a frame:
//   const DamageTracker::Frame& f = tracker.Update(list, frameKey);
//   if (f.unchanged) ...nothing to draw...; else if (f.full) ...everything...;
//   else ...redraw f.rects...
// and Invalidate() whenever the picture on screen is no longer the last
// frame's (a resize, an expose, a drawing that was not the frame).
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

// A rectangle of screen pixels, y down, half-open.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelRect Union(const PixelRect& o) const;
    PixelRect Intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// Everything outside the commands that a frame's pixels depend on.
struct FrameKey {
    Color background;
    int width = 0, height = 0;
    Rect viewport;      // the letterboxed canvas in screen pixels, y up
    float pixelsPerUnit = 1;
    bool operator==(const FrameKey&) const = default;
};

class DamageTracker {
public:
    struct Frame {
        bool unchanged = false;  // the same picture as on screen
        bool full = true;        // redraw everything
        std::vector<PixelRect> rects;
        std::uint64_t signature = 0;  // of the whole frame
    };

    // Frames whose changes cover more than this share of the screen are drawn whole.
    static constexpr double kFullShare = 0.5;
    // At most this many rectangles; past it the nearest ones merge.
    static constexpr std::size_t kMaxRects = 8;

    const Frame& Update(const DrawList& list, const FrameKey& key);
    void Invalidate() { valid_ = false; }
    // The pixels a command can touch on a screen with this key (clip and viewport included).
    static PixelRect Bounds(const DrawCommand& c, const FrameKey& key);

private:
    struct Footprint {
        std::uint64_t hash;
        PixelRect bounds;
        // For a rectangle of one opaque colour (a timer's bar, a fill): its
        // edges on screen (x0, y0, x1, y1, y down) and a hash of everything but
        // its corners. Two such with the same look differ only near the edges
        // that moved.
        bool solid = false;
        float edges[4] = {};
        std::uint64_t look = 0;
        bool operator==(const Footprint& o) const { return hash == o.hash && bounds == o.bounds; }
    };
    void Add(const PixelRect& r);
    // What changes between two solid rectangles of the same look: the bands the moved edges swept.
    void AddDifference(const Footprint& a, const Footprint& b);

    std::vector<Footprint> shown_, next_;
    FrameKey shownKey_;
    bool valid_ = false;
    Frame frame_;
};

}  // namespace engine
