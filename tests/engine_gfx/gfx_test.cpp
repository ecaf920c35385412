/*
 * Checks pixel storage, PNG encoding, material effects, drawing into a render texture and sprite
 * defaults, by reading individual pixels back. Most inputs come from a generated gradient whose
 * colour encodes the pixel position, so a misplaced or blended pixel is noticed. The material
 * tests also depend on object identity: an unchanged input must return the very same output
 * texture, while a changed parameter, source or mask must lead to fresh work.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/gfx/material.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"

using namespace engine;

namespace {

// A 64 × 48 picture where every pixel differs, so any averaging shows.
std::shared_ptr<Texture> Gradient(int w = 64, int h = 48) {
    auto t = std::make_shared<Texture>(w, h);
    // At the default size the channels peak at 63 * 4 = 252 and 47 * 5 = 235, so no value wraps
    // round and repeats. A width above 64 or a height above 52 would break that.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel32(x, y, {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5), 77, 255});
    return t;
}

}  // namespace

TEST(Texture, PixelOriginIsBottomLeftAndSurvivesPngRoundTrip) {
    auto t = std::make_shared<Texture>(3, 2);
    t->SetPixel32(0, 0, {255, 0, 0, 255});   // bottom-left
    t->SetPixel32(2, 1, {0, 0, 255, 128});   // top-right
    // Stored rows are top-down: the top row comes first in the raw data.
    EXPECT_EQ(t->RawData()[2 * 4 + 2], 255);
    // A row is 3 pixels of 4 bytes, so byte 12 is the red of the bottom-left pixel, while byte 10
    // above is the blue of the last pixel in the top row.
    EXPECT_EQ(t->RawData()[3 * 4 + 0], 255);

    auto decoded = Texture::Decode(t->EncodeToPNG(), "roundtrip");
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ((*decoded)->width(), 3);
    EXPECT_EQ((*decoded)->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
    // Half-transparent blue must come back at full 255; colour multiplied by alpha on the way
    // would show here.
    EXPECT_EQ((*decoded)->GetPixel32(2, 1), (Color32{0, 0, 255, 128}));
}

TEST(Texture, DecodeRejectsGarbageWithoutCrashing) {
    for (const std::vector<unsigned char>& bytes :
         {std::vector<unsigned char>{}, std::vector<unsigned char>{0x89, 'P', 'N', 'G', 1, 2},
          std::vector<unsigned char>(300, 0xAB)}) {
        // The second argument labels the data, and the error has to carry it so that a failed load
        // can be traced to its source.
        auto r = Texture::Decode(bytes, "junk");
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error().find("junk"), std::string::npos);
    }
}

TEST(Texture, ReinitializeAndCopyAreIndependent) {
    auto t = Gradient();
    auto copy = t->Copy();
    // A format without alpha reads back as opaque, hence black with alpha 255 after the old pixels
    // are dropped.
    t->Reinitialize(5, 7, TextureFormat::RGB24);
    EXPECT_EQ(t->width(), 5);
    EXPECT_EQ(t->GetPixel32(1, 1), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(copy->width(), 64);
    EXPECT_EQ(copy->GetPixel32(10, 10), (Color32{40, 50, 77, 255}));
}

class PixelateTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PixelateTest, GivesExactlyTheRequestedUniformCells) {
    const auto [u, v] = GetParam();
    Material m(MaterialEffect::Pixelate);
    m.SetFloat("_PixelCountU", static_cast<float>(u));
    m.SetFloat("_PixelCountV", static_cast<float>(v));
    auto src = Gradient();
    auto out = m.Process(src);
    ASSERT_EQ(out->width(), src->width());

    std::set<std::tuple<int, int, int>> colours;
    for (int cy = 0; cy < v; ++cy) {
        for (int cx = 0; cx < u; ++cx) {
            // Integer division gives cell edges that meet without gaps even when the count does
            // not divide the size: 5 columns over 64 pixels start at 0, 12, 25, 38 and 51. The
            // effect has to round the same way, or a border pixel differs from its cell.
            const int x0 = cx * 64 / u, x1 = (cx + 1) * 64 / u;
            const int y0 = cy * 48 / v, y1 = (cy + 1) * 48 / v;
            const Color32 first = out->GetPixel32(x0, y0);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) ASSERT_EQ(out->GetPixel32(x, y), first) << x << "," << y;
            colours.insert({first.r, first.g, first.b});
        }
    }
    // Uniform cells alone would also pass for a picture of one flat colour. Requiring as many
    // colours as cells, 15 for 5 by 3, proves that neighbours were not merged.
    EXPECT_EQ(colours.size(), static_cast<size_t>(u * v));
}

// The 5 by 3 grid has columns of unequal width, and 64 by 48 makes each cell a single pixel.
INSTANTIATE_TEST_SUITE_P(Cells, PixelateTest,
                         ::testing::Values(std::make_tuple(4, 4), std::make_tuple(8, 6),
                                           std::make_tuple(5, 3), std::make_tuple(64, 48)));

TEST(Material, ProcessIsCachedUntilSourceOrParametersChange) {
    Material m(MaterialEffect::Pixelate);
    m.SetFloat("_PixelCountU", 4);
    m.SetFloat("_PixelCountV", 4);
    auto src = Gradient();
    auto a = m.Process(src);
    // Shared pointers compare by address, so equality means the cached texture itself came back.
    // Holding a and b keeps their addresses from being reused by a later result.
    EXPECT_EQ(m.Process(src), a);
    m.SetFloat("_PixelCountU", 8);
    auto b = m.Process(src);
    EXPECT_NE(b, a);
    // The source is edited in place and its pointer stays the same, so the cache must track the
    // texture's content and not just its identity.
    src->SetPixel32(0, 0, {1, 2, 3, 255});
    EXPECT_NE(m.Process(src), b);
}

TEST(Material, AlphaMaskShowsOnlyPaintedPixelsAndFollowsPainting) {
    auto src = Gradient(20, 10);
    auto mask = std::make_shared<Texture>(20, 10);  // fully transparent
    Material m(MaterialEffect::AlphaMask);
    m.SetTexture("_Alpha", mask);
    // The painted pixels are black, which shows that the mask works through its alpha and not its
    // brightness.
    for (int x = 0; x < 5; ++x) mask->SetPixel32(x, 3, {0, 0, 0, 255});

    auto out = m.Process(src);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(out->GetPixel32(x, y).a, (y == 3 && x < 5) ? 255 : 0) << x << "," << y;

    mask->SetPixel32(10, 8, {0, 0, 0, 255});  // scratching more of the film
    // The first result was computed before this stroke, so a cache that ignored changes to the
    // mask would still give 0 here.
    EXPECT_EQ(m.Process(src)->GetPixel32(10, 8).a, 255);
}

TEST(RenderTexture, DrawnPixelsReadBack) {
    RenderTexture rt(8, 8);
    rt.Clear({0, 0, 0, 0});
    Texture red(2, 2);
    red.Fill({255, 0, 0, 255});
    // The 2 by 2 texture is stretched over pixels 2 to 5 on both axes; (3, 3) lies inside and (6,
    // 6) is the first pixel past the corner.
    rt.Draw(red, 2, 2, 4, 4);
    auto back = rt.ReadPixels();
    EXPECT_EQ(back->GetPixel32(3, 3), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(back->GetPixel32(0, 0).a, 0);
    EXPECT_EQ(back->GetPixel32(6, 6).a, 0);
}

TEST(Sprite, FromTextureCoversTheWholeTexture) {
    // Width and height differ in the gradient, so swapping them would be caught.
    auto s = Sprite::FromTexture(Gradient(), {0.5f, 0.f}, {4, 4, 4, 4});
    EXPECT_FLOAT_EQ(s->rect().width, 64);
    EXPECT_FLOAT_EQ(s->rect().height, 48);
    EXPECT_FLOAT_EQ(s->pivot().y, 0.f);
    EXPECT_FALSE(s->border().IsZero());
}
