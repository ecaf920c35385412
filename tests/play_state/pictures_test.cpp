// Picture helpers: the four-picture sprite, the texture scaler and the screenshot file.
#include <filesystem>

#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "play/level_state_controller.h"
#include "core/texture_scaler.h"
#include "play_fixture.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

// Each pixel records its own origin: red is the column, green the row, and blue marks the picture.
// A pixel read from a combined sprite therefore shows which picture and which spot it came from.
// Red and green wrap at 256, so column 300 reads as 44.
std::shared_ptr<engine::Sprite> Gradient(int w, int h, std::uint8_t blue) {
    auto t = std::make_shared<engine::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel32(x, y, {static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y % 256), blue, 255});
    return engine::Sprite::FromTexture(t);
}

TEST(CombineFourPictures, QuadrantsCopiedPixelForPixel) {
    std::vector<std::shared_ptr<engine::Sprite>> pics = {Gradient(180, 180, 10), Gradient(180, 180, 20),
                                                         Gradient(180, 180, 30), Gradient(180, 180, 40)};
    auto combined = Utils::CombineFourPictures(pics);
    ASSERT_TRUE(combined && combined->texture());
    const auto& t = *combined->texture();
    ASSERT_EQ(t.width(), 360);
    ASSERT_EQ(t.height(), 360);
    EXPECT_FLOAT_EQ(combined->pivot().x, 0.5f);
    struct Probe {
        int x, y;
        engine::Color32 expected;
    };
    // The probes sit on both sides of the seams at 180. Pictures 0 and 1 fill the low rows, 2 and
    // 3 the rows from 180 up. For (200, 300), subtracting 180 from both gives (20, 120) in the
    // fourth picture, blue 40.
    const Probe probes[] = {{0, 0, {0, 0, 10, 255}},        {179, 179, {179, 179, 10, 255}},
                            {180, 0, {0, 0, 20, 255}},      {359, 5, {179, 5, 20, 255}},
                            {3, 180, {3, 0, 30, 255}},      {200, 300, {20, 120, 40, 255}}};
    for (const auto& p : probes) EXPECT_EQ(t.GetPixel32(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(CombineFourPictures, MissingPictureIsWhiteAndOthersAreResized) {
    auto big = Gradient(360, 90, 50);
    std::vector<std::shared_ptr<engine::Sprite>> pics = {big, nullptr, Gradient(180, 180, 0), Gradient(180, 180, 0)};
    auto combined = Utils::CombineFourPictures(pics);
    const auto& t = *combined->texture();
    // Column 270, row 90 falls in the second quadrant, whose picture is null.
    EXPECT_EQ(t.GetPixel32(270, 90), (engine::Color32{255, 255, 255, 255}));
    // Point sampling: x doubles, y halves.
    EXPECT_EQ(t.GetPixel32(10, 100), (engine::Color32{20, 50, 50, 255}));
    // The scaler resizes a texture in place, so combining has to work on a copy or callers would
    // find their sprites shrunk.
    EXPECT_EQ(big->texture()->width(), 360) << "the source picture is left alone";
}

TEST(CombineFourPictures, EachQuadrantIsWhatTheScalerMakesOfItsPicture) {
    struct Case {
        int w, h;
        bool asIs;  // 180 on one side: taken as it is
    };
    // One side of 180 is enough to skip scaling. 180x300 then gives its first 180 rows. In 100x180
    // the columns 100 to 179 lie past the picture, and the expected value there is whatever
    // GetPixel32 returns out of range.
    const Case cases[] = {{97, 61, false}, {640, 480, false}, {181, 179, false}, {180, 300, true}, {100, 180, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto pic = Gradient(c.w, c.h, 77);
        pic->texture()->SetPixel32(0, 0, {1, 2, 3, 100});  // translucent corner
        auto combined = Utils::CombineFourPictures({nullptr, nullptr, nullptr, pic});
        // Scaled pictures go through an RGB24 copy, which has no alpha channel. The translucent
        // corner thus comes out with alpha 255, while a picture taken as it is keeps its 100.
        auto expected = std::make_shared<engine::Texture>(c.w, c.h, engine::TextureFormat::RGB24);
        expected->SetPixels32(pic->texture()->GetPixels32());
        if (!c.asIs) TextureScaler::Point(*expected, 180, 180);
        const auto& t = *combined->texture();
        // Mismatches are counted so that a broken quadrant gives one failure instead of up to
        // 32,400.
        int wrong = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 180; ++x) {
                engine::Color32 want = expected->GetPixel32(x, y);
                if (c.asIs) want = pic->texture()->GetPixel32(x, y);
                wrong += t.GetPixel32(180 + x, 180 + y) != want;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(t.GetPixel32(180, 180).a, c.asIs ? 100 : 255);
    }
}

// Scaling aligns the end pixels: going from 2 to 3 columns, the middle one samples at 1 * (2 - 1)
// / (3 - 1) = 0.5, halfway between 0 and 200 and between 0 and 100.
TEST(TextureScaler, BilinearKeepsCornersAndBlends) {
    auto t = std::make_shared<engine::Texture>(2, 1);
    t->SetPixel32(0, 0, {0, 0, 0, 255});
    t->SetPixel32(1, 0, {200, 100, 0, 255});
    TextureScaler::Bilinear(*t, 3, 1);
    EXPECT_EQ(t->GetPixel32(0, 0), (engine::Color32{0, 0, 0, 255}));
    EXPECT_EQ(t->GetPixel32(1, 0), (engine::Color32{100, 50, 0, 255}));
    EXPECT_EQ(t->GetPixel32(2, 0), (engine::Color32{200, 100, 0, 255}));
}

class ShareTest : public PlayFixture {};

TEST_F(ShareTest, OnlyTheLatestScreenshotIsKept) {
    SetCategory("europe_Flag", 3, 5);
    LoadGameScreen();
    auto* host = quiz::testing::ShownPart(&quiz::ScreenParts::levelState).get();
    ASSERT_NE(host, nullptr);
    // Set before the routine runs, so that the screenshots land in the fixture's own folder.
    engine::DataFolder::SetPath(dir.string());
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) {
        // Set by hand so that the check after the routine proves sharing lifts the pause.
        quiz::testing::ShownQuestion().isPaused = true;
        host->StartRoutine(Utils::Share());
        h.Step(0.8f);
        // "scr" holds the name of the latest screenshot, which the next share uses to find the
        // file to delete.
        names.push_back(engine::PlayerPrefs::GetString("scr"));
        EXPECT_FALSE(quiz::testing::ShownQuestion().isPaused);
        EXPECT_EQ(names.back().rfind("screen", 0), 0u);
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_FALSE(engine::Files::Exists(engine::DataFolder::Combine(names[0])));
    EXPECT_TRUE(engine::Files::Exists(engine::DataFolder::Combine(names[1])));

    // A stored name that leaves the data folder is never deleted.
    const auto outside = dir / "outside.png";
    ASSERT_TRUE(engine::Files::WriteAllText(outside.string(), "x").ok());
    std::filesystem::create_directories(dir / "inner");
    engine::DataFolder::SetPath((dir / "inner").string());
    // From dir/inner this name resolves to dir/outside.png, a file that does exist, so its
    // survival shows that the deletion was refused.
    engine::PlayerPrefs::SetString("scr", "../outside.png");
    host->StartRoutine(Utils::Share());
    h.Step(0.8f);
    EXPECT_TRUE(engine::Files::Exists(outside.string()));
    // The path is static and outlives the test, so it must not keep pointing into this test's
    // folder.
    engine::DataFolder::SetPath("");
}

}  // namespace
}  // namespace quiz::testing
