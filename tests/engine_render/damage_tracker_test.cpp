// What the damage tracker asks to redraw when one quad of a frame changes:
// a bar of one opaque colour that grows or shrinks costs the band its edge
// swept; anything whose inside could change costs its whole box.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/damage_tracker.h"
#include "engine/render/draw_list.h"

using namespace engine;

namespace {

// 200 × 100 pixels, one world unit a pixel, the origin in the middle.
const FrameKey kKey{{0, 0, 0, 1}, 200, 100, Rect(0, 0, 200, 100), 1};

std::shared_ptr<Texture> Filled(Color32 a, Color32 b) {
    auto t = std::make_shared<Texture>(4, 4);
    t->Fill(a);
    t->SetPixel32(3, 3, b);
    return t;
}

// A picture under everything, then the bar from x = -50 to `right`, 20 high.
void Frame(DrawList& list, const std::shared_ptr<Texture>& bar, Color tint, float right) {
    static const auto picture = Filled({10, 20, 30, 255}, {40, 50, 60, 255});
    list.Clear();
    const Vec3 back[4] = {{-100, -50}, {-100, 50}, {100, 50}, {100, -50}};
    list.Quad(picture, back, Rect(0, 0, 1, 1), {1, 1, 1, 1});
    const Vec3 q[4] = {{-50, -10}, {-50, 10}, {right, 10}, {right, -10}};
    list.Quad(bar, q, Rect(0, 0, (right + 50) / 100, 1), tint);
}

PixelRect Redrawn(const DamageTracker::Frame& f) {
    PixelRect all;
    for (const PixelRect& r : f.rects) all = all.Union(r);
    return all;
}

TEST(DamageTracker, AOneColourBarThatShrinksRedrawsOnlyTheBandItsEdgeLeft) {
    const Color32 white{255, 255, 255, 255};
    struct Case {
        std::string what;
        std::shared_ptr<Texture> texture;
        Color tint;
        bool narrow;  // only the swept band; otherwise the bar's whole box
    } cases[] = {
        {"a white sprite, tinted", Filled(white, white), {0.1f, 0.5f, 0.3f, 1}, true},
        {"no texture", nullptr, {0.1f, 0.5f, 0.3f, 1}, true},
        {"a translucent tint", Filled(white, white), {0.1f, 0.5f, 0.3f, 0.5f}, false},
        {"a sprite of two colours", Filled(white, {0, 0, 0, 255}), {1, 1, 1, 1}, false},
        {"a sprite with a see-through texel", Filled(white, {255, 255, 255, 0}), {1, 1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageTracker tracker;
        DrawList list;
        Frame(list, c.texture, c.tint, 40.3f);
        ASSERT_TRUE(tracker.Update(list, kKey).full);
        Frame(list, c.texture, c.tint, 39.6f);
        const auto& f = tracker.Update(list, kKey);
        ASSERT_FALSE(f.full);
        ASSERT_FALSE(f.unchanged);
        const PixelRect r = Redrawn(f);
        // The bar spans pixels 50-140 across and 40-60 down.
        EXPECT_EQ(r.y0, 39);
        EXPECT_EQ(r.y1, 61);
        EXPECT_EQ(r.x1, 142);
        if (c.narrow) {
            EXPECT_GE(r.x0, 137) << "the bar's middle did not change";
        } else {
            EXPECT_EQ(r.x0, 49);
        }
    }
}

TEST(DamageTracker, ASolidBarThatMovesAwayRedrawsBothPlaces) {
    const auto white = Filled({255, 255, 255, 255}, {255, 255, 255, 255});
    DamageTracker tracker;
    DrawList list;
    auto bar = [&](float x) {
        list.Clear();
        const Vec3 q[4] = {{x, -10}, {x, 10}, {x + 20, 10}, {x + 20, -10}};
        list.Quad(white, q, Rect(0, 0, 1, 1), {0, 0, 1, 1});
    };
    bar(-80);
    tracker.Update(list, kKey);
    bar(40);
    const auto& f = tracker.Update(list, kKey);
    ASSERT_EQ(f.rects.size(), 2u);
    EXPECT_EQ(Redrawn(f), (PixelRect{19, 39, 161, 61}));
    // The same bar again changes nothing.
    EXPECT_TRUE(tracker.Update(list, kKey).unchanged);
}

}  // namespace
