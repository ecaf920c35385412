// The showcase scene, rendered on the software backend, checked the way a player
// would look at it: where things are, what shows and what is hidden.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/gfx/material.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::ColourBounds;
using uitest::Hex;

namespace {

// Loads the scene before each test and runs two frames, so a test body starts from a laid-out
// screen and may change objects in it freely. The early return keeps the load from running when
// the base setup has failed.
class Showcase : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (HasFatalFailure()) return;
        Load(uitest::ReadText(uitest::FixtureDir() + "/showcase.json"), "showcase.json");
        h->StepFrames(2);
    }
};

// Compares the four edges, not position and size, so a message points at a rect that is shifted or
// stretched. Each edge may be off by one pixel.
void ExpectRect(Rect got, Rect want, const std::string& what) {
    EXPECT_NEAR(got.xMin(), want.xMin(), 1) << what;
    EXPECT_NEAR(got.xMax(), want.xMax(), 1) << what;
    EXPECT_NEAR(got.yMin(), want.yMin(), 1) << what;
    EXPECT_NEAR(got.yMax(), want.yMax(), 1) << what;
}

TEST_F(Showcase, GridCellsAndListRowsSitWhereTheLayoutPutsThem) {
    struct Case {
        const char* name;
        const char* colour;
        // Y grows upwards. The second column starts at 150 + 380 + 20 = 550 and the second grid
        // row ends at 1630 - 20 = 1610. List rows follow each other every 100 + 10 = 110 units.
        Rect expected;  // canvas units = pixels here
    } cases[] = {
        // 380 × 250 cells, 20 apart, two columns, under the top edge less 40.
        {"Cell0", "#E6194B", Rect::MinMax(150, 1630, 530, 1880)},
        {"Cell1", "#3CB44B", Rect::MinMax(550, 1630, 930, 1880)},
        {"Cell2", "#FFE119", Rect::MinMax(150, 1360, 530, 1610)},
        {"Cell3", "#4363D8", Rect::MinMax(550, 1360, 930, 1610)},
        // 100-unit rows stretched across a 600-wide list less padding 10, 10 apart.
        {"Row0", "#F58231", Rect::MinMax(250, 1210, 830, 1310)},
        {"Row1", "#911EB4", Rect::MinMax(250, 1100, 830, 1200)},
        {"Row2", "#46F0F0", Rect::MinMax(250, 990, 830, 1090)},
    };
    auto shot = Shot();
    // Written before the checks, so the picture is there to look at when one of them fails. The
    // test itself doesn't read it back.
    shot->WritePNG(std::string(testpaths::kBinaryDir) + "/showcase.png");
    for (const Case& c : cases) ExpectRect(ColourBounds(*shot, Hex(c.colour)), c.expected, c.name);
}

// The red corners of the test sprite are 24 pixels square; the rest is green edge and blue middle.
TEST_F(Showcase, NineSliceCornersKeepTheirSizeWhenTheImageGrows) {
    auto shot = Shot();
    // Pixels are compared with these exactly, so a blended pixel at a border already counts as
    // another colour.
    const Color32 red{220, 40, 40, 255}, blue{40, 80, 220, 255};
    struct Panel {
        const char* name;
        Rect r;
    } panels[] = {{"Panel9Small", {40, 740, 160, 160}}, {"Panel9Wide", {240, 740, 400, 180}}};
    for (const Panel& p : panels) {
        // Counts red pixels from a starting point in one direction and stops at the first other
        // colour; 0 means the start wasn't red. In the small panel, going right from (40, 745),
        // the count should end near 24, at x = 64.
        auto run = [&](int x, int y, int dx, int dy) {
            int n = 0;
            while (shot->GetPixel32(x + n * dx, y + n * dy) == red) ++n;
            return n;
        };
        const int x0 = static_cast<int>(p.r.xMin()), y0 = static_cast<int>(p.r.yMin());
        // The maximum edges lie just past the last pixel, hence the -1: the small panel covers x
        // from 40 to 199.
        const int x1 = static_cast<int>(p.r.xMax()) - 1, y1 = static_cast<int>(p.r.yMax()) - 1;
        // The 5-pixel inset keeps the line off the panel's outer edge yet well inside the 24-pixel
        // corner.
        EXPECT_NEAR(run(x0, y0 + 5, 1, 0), 24, 1) << p.name << " bottom-left corner width";
        EXPECT_NEAR(run(x0 + 5, y0, 0, 1), 24, 1) << p.name << " bottom-left corner height";
        EXPECT_NEAR(run(x1, y1 - 5, -1, 0), 24, 1) << p.name << " top-right corner width";
        EXPECT_NEAR(run(x1 - 5, y1, 0, -1), 24, 1) << p.name << " top-right corner height";
        EXPECT_EQ(shot->GetPixel32(static_cast<int>(p.r.center().x), static_cast<int>(p.r.center().y)), blue)
            << p.name << " middle";
    }
}

TEST_F(Showcase, TextsOfEveryScriptAreDrawnInsideTheirRectsAndWrapped) {
    auto shot = Shot();
    for (const char* name : {"LatinText", "CyrillicText", "AccentText"}) {
        GameObject* o = h->Find(std::string("Canvas/") + name);
        ASSERT_TRUE(o) << name;
        auto* text = o->GetComponent<Text>();
        // The text's own count comes first; the bands of ink further down check that the wrapping
        // also reached the screen.
        EXPECT_GE(text->lineCount(), 2) << name;
        const Rect r = o->rectTransform()->WorldRect();
        const Vec2 lo = Camera::WorldToCanvas(Vec3(r.min())), hi = Camera::WorldToCanvas(Vec3(r.max()));
        // White ink on the dark background: where is it, and in how many bands of rows?
        // (The texts are 20 apart, so the margin searched around each stays below that.)
        int inkInside = 0, inkOutside = 0, bands = 0;
        bool inBand = false;
        for (int y = static_cast<int>(lo.y) - 18; y < static_cast<int>(hi.y) + 18; ++y) {
            bool rowInk = false;
            for (int x = static_cast<int>(lo.x) - 18; x < static_cast<int>(hi.x) + 18; ++x) {
                if (x < 0 || x >= shot->width()) continue;
                const Color32 px = shot->GetPixel32(x, y);
                // Ink needs all three channels at 128 or more, which drops the dark background and
                // the faintest edges of the glyphs.
                if (px.r < 128 || px.g < 128 || px.b < 128) continue;
                const bool inside = x >= lo.x - 0.5f && x < hi.x + 0.5f && y >= lo.y - 0.5f && y < hi.y + 0.5f;
                (inside ? inkInside : inkOutside)++;
                rowInk = true;
            }
            // A band begins where a row with ink follows one without, so two lines with a clear
            // gap give 2. An accent standing clear of its letter begins one too, so the check sets
            // a lower limit and no exact count.
            if (rowInk && !inBand) ++bands;
            inBand = rowInk;
        }
        // Without this a blank picture would pass the next check, having no ink outside either.
        EXPECT_GT(inkInside, 500) << name;
        EXPECT_EQ(inkOutside, 0) << name;
        EXPECT_GE(bands, 2) << name << " shows as one line";
    }
}

TEST_F(Showcase, CanvasGroupAlphaFadesItsSubtreeAndNestedGroupsMultiply) {
    // White at half opacity over #202020.
    auto shot = Shot();
    // Half of 255 plus half of the background's 32 is 143.5; the slack of 2 covers rounding to
    // whole colour values.
    EXPECT_NEAR(shot->GetPixel32(760, 820).r, 0.5 * 255 + 0.5 * 32, 2);
    // The second group sits on the white image itself, below the faded one. The alphas multiply to
    // 0.25, which gives 63.75 + 24 = 87.75.
    h->Find("Canvas/Faded/White")->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    shot = Shot();
    EXPECT_NEAR(shot->GetPixel32(760, 820).r, 0.25 * 255 + 0.75 * 32, 2);
}

TEST_F(Showcase, ScrollViewShowsItsContentOnlyInsideTheViewport) {
    auto shot = Shot();
    const Rect viewport = Rect::MinMax(600, 300, 840, 700);
    for (const char* c : {"#AA6E28", "#800000"}) {
        const Rect b = ColourBounds(*shot, Hex(c));
        // A colour that isn't found has bounds of width 0, so this has to hold before the edges
        // mean anything. The last check uses the same rule to show that the third item is hidden.
        ASSERT_GT(b.width, 0) << c << " is not visible at all";
        EXPECT_GE(b.yMin(), viewport.yMin()) << c;
        EXPECT_LE(b.yMax(), viewport.yMax()) << c;
    }
    // The third item lies wholly below the viewport.
    EXPECT_EQ(ColourBounds(*shot, Hex("#AAFFC3")).width, 0);
}

// Red rises with x and green with y, from 0 to 255. At n = 160 that is about 1.6 per pixel, so
// neighbouring pixels differ and a picture that wasn't pixelated can't pass as uniform. n must be
// at least 2, because of the division by n - 1.
std::shared_ptr<Texture> Gradient(int n) {
    auto t = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            t->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 255 / (n - 1)), static_cast<std::uint8_t>(y * 255 / (n - 1)), 90, 255});
    return t;
}

TEST_F(Showcase, PixelationShowsNByNUniformCells) {
    constexpr int kCells = 8, kSize = 160, kCell = kSize / kCells;
    auto* raw = h->Find("Canvas/Pixelated")->GetComponent<RawImage>();
    raw->SetTexture(Gradient(kSize));
    auto mat = std::make_shared<Material>(MaterialEffect::Pixelate);
    mat->SetFloat("_PixelCountU", kCells);
    mat->SetFloat("_PixelCountV", kCells);
    raw->SetMaterial(mat);
    auto shot = Shot();
    // The screen pixel at the image's bottom-left corner, from which the cells are counted.
    const int ox = 880, oy = 740;
    for (int cy = 0; cy < kCells; ++cy) {
        for (int cx = 0; cx < kCells; ++cx) {
            // The reference pixel is one in from the cell's corner, and the loops below also skip
            // the outermost ring, so 18 × 18 of the 20 × 20 pixels are compared and a blended
            // border does no harm.
            const Color32 first = shot->GetPixel32(ox + cx * kCell + 1, oy + cy * kCell + 1);
            int off = 0;
            for (int y = 1; y < kCell - 1; ++y)
                for (int x = 1; x < kCell - 1; ++x)
                    if (!(shot->GetPixel32(ox + cx * kCell + x, oy + cy * kCell + y) == first)) ++off;
            EXPECT_EQ(off, 0) << "cell " << cx << "," << cy << " is not uniform";
            if (cx > 0) {
                // Red is enough here, since the gradient changes it along x: cells 20 pixels apart
                // differ by about 32.
                EXPECT_NE(first.r, shot->GetPixel32(ox + (cx - 1) * kCell + 1, oy + cy * kCell + 1).r)
                    << "cells " << cx - 1 << " and " << cx << " merged";
            }
        }
    }
}

TEST_F(Showcase, AlphaMaskShowsOnlyThePaintedPixels) {
    auto* raw = h->Find("Canvas/Masked")->GetComponent<RawImage>();
    auto source = std::make_shared<Texture>(160, 160);
    source->Fill({255, 0, 0, 255});
    raw->SetTexture(source);
    // Painted: the left half only.
    auto mask = std::make_shared<Texture>(160, 160);
    mask->Fill({0, 0, 0, 0});
    // Columns 0 to 79 become opaque and the rest keeps alpha 0 from the fill, so the mask has one
    // sharp vertical edge.
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 80; ++x) mask->SetPixel32(x, y, {255, 255, 255, 255});
    auto mat = std::make_shared<Material>(MaterialEffect::AlphaMask);
    mat->SetTexture("_Alpha", mask);
    raw->SetMaterial(mat);
    auto shot = Shot();
    const Color32 bg = Hex("#202020");
    // Two columns 150 pixels apart, one in each half, are sampled every 10 rows. The unpainted one
    // must equal the background exactly: a faint trace of the red source would fail.
    for (int y = 545; y < 695; y += 10) {
        EXPECT_EQ(shot->GetPixel32(885, y), (Color32{255, 0, 0, 255})) << "painted, y " << y;
        EXPECT_EQ(shot->GetPixel32(1035, y), bg) << "unpainted, y " << y;
    }
}

}  // namespace
