/*
 * Checks the geometry of nested objects and the parsing of hex colours. The rectangle tests build
 * a canvas with a child, feed anchors, pivot, position and size or edge offsets into the child,
 * and read back the resulting rectangle and world corners. The hierarchy test composes position,
 * rotation and scale through a parent, then moves the child out and back in with each reparenting
 * mode.
 */
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "core_fixture.h"

using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

class TransformTest : public coretest::CoreTest {};

// The tolerance absorbs rounding from rotations and products of scales; the label is printed with
// each failing axis.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// A side's length is the parent's side times the anchor span, plus the size delta. The stretched
// case spans the whole canvas, so its width is 1000 - 20 = 980 and its height 2000 - 40 = 1960.
TEST_F(TransformTest, RectFromAnchorsPivotAndOffsets) {
    // A 1000 x 2000 canvas; y up, origin of the canvas rect at its pivot.
    auto* canvas = GameObject::Create("Canvas", nullptr, true);
    canvas->rectTransform()->SetSizeDelta({1000, 2000});
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect rect;           // local, relative to the pivot
        Vec2 worldMin;       // bottom-left corner in canvas space (canvas pivot at the centre)
    };
    // In the top bar both vertical anchors are 1, so the height is just the delta of 120. The
    // pivot on the top edge puts the local rect at y = -120, and the canvas top at 1000 makes the
    // world bottom 880.
    const Case cases[] = {
        {"centred box", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {-50, -25}},
        {"stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {-490, -980, 980, 1960}, {-490, -980}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 120}, {-500, -120, 1000, 120}, {-500, 880}},
        {"bottom-left pivot moved", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {0, 0, 30, 40}, {-490, -980}},
    };
    for (const Case& c : cases) {
        auto* o = GameObject::Create(c.name, canvas, true);
        auto* rt = o->rectTransform();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.pos);
        rt->SetSizeDelta(c.size);
        EXPECT_EQ(rt->rect(), c.rect) << c.name;
        Vec3 corners[4];
        rt->GetWorldCorners(corners);
        // Corner 0 is the bottom-left and corner 2 the top-right. Nothing here is rotated or
        // scaled, so adding the rect's size to the first must give the second.
        ExpectNear(corners[0], {c.worldMin.x, c.worldMin.y, 0}, c.name);
        ExpectNear(corners[2], {c.worldMin.x + c.rect.width, c.worldMin.y + c.rect.height, 0}, c.name);
    }
}

TEST_F(TransformTest, OffsetsMoveEdgesOnly) {
    auto* canvas = GameObject::Create("Canvas", nullptr, true);
    canvas->rectTransform()->SetSizeDelta({400, 400});
    auto* rt = GameObject::Create("Panel", canvas, true)->rectTransform();
    rt->SetAnchors({0, 0}, {1, 1});
    // An off-centre pivot, because setting one edge then has to adjust both size and position
    // without shifting the opposite edge.
    rt->SetPivot({0.25f, 0.75f});
    rt->SetSizeDelta({0, 0});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->offsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vec2(-30, -40));
    Vec3 c[4];
    rt->GetWorldCorners(c);
    // The canvas runs from -200 to 200, so the lower corner is -200 + 10 and -200 + 20, and the
    // upper one 200 - 30 and 200 - 40.
    ExpectNear(c[0], {-190, -180, 0}, "bottom-left");
    ExpectNear(c[2], {170, 160, 0}, "top-right");
}

TEST_F(TransformTest, HierarchyAndReparentingKeepsWorldPlacementWhenAsked) {
    auto* a = GameObject::Create("A");
    a->transform().SetLocalPosition({10, 0, 0});
    a->transform().SetLocalRotation(90);
    a->transform().SetLocalScale({2, 2, 1});
    auto* b = GameObject::Create("B", a);
    b->transform().SetLocalPosition({1, 0, 0});
    // The local offset (1, 0) is doubled to (2, 0), turned by 90 degrees to (0, 2), then shifted
    // by the parent's 10 along x.
    ExpectNear(b->transform().position(), {10, 2, 0}, "child of rotated, scaled parent");
    ExpectNear(b->transform().InverseTransformPoint(b->transform().TransformPoint({3, 4, 0})), {3, 4, 0}, "round trip");

    // With true the local values must absorb what the parent contributed: the rotation of 90 and
    // the scale of 2 move into b itself.
    b->SetParent(nullptr, true);
    ExpectNear(b->transform().position(), {10, 2, 0}, "world position stays");
    EXPECT_NEAR(b->transform().localRotation(), 90, 1e-3f);
    ExpectNear(b->transform().localScale(), {2, 2, 1}, "world scale stays");

    // With false the local numbers stay and the world placement changes: (10, 2) under a now lands
    // at (6, 20).
    b->SetParent(a, false);
    ExpectNear(b->transform().localPosition(), {10, 2, 0}, "local placement kept");
}

TEST(ColorTest, HexForms) {
    EXPECT_EQ(engine::Color::FromHex("#fff"), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(engine::Color::FromHex("336699"), engine::Color(0x33 / 255.f, 0x66 / 255.f, 0x99 / 255.f, 1));
    EXPECT_EQ(engine::Color::FromHex("#00000000"), engine::Color(0, 0, 0, 0));
    // The accepted forms above have 3, 6 or 8 digits; these have other lengths or a digit outside
    // the hex range.
    for (const char* bad : {"", "#12", "#12345", "#gg0000", "#1234567"}) EXPECT_FALSE(engine::Color::FromHex(bad)) << bad;
}

}  // namespace
