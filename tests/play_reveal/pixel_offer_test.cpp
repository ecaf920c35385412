// Whether a pixel reveal is worth selling on a flag: plain stripes pixelate
// into themselves and are not offered one; a flag with detail is, at every
// size the game ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/gfx/texture.h"
#include "play/pixel_offer.h"
#include "support/test_paths.h"

namespace quiz::testing {
namespace {

TEST(PixelOffer, PlainStripesAreNotOfferedARevealAndDetailedFlagsAre) {
    struct Case {
        const char* flag;
        bool offered;
    };
    const Case cases[] = {
        {"netherlands", false}, {"france", false}, {"germany", false}, {"estonia", false},
        {"mexico", true},       {"spain", true},   {"slovakia", true}, {"china", true},
    };
    namespace fs = std::filesystem;
    for (const char* folder : {"flags/small", "flags", "flags/large"})
        for (const Case& c : cases) {
            const fs::path file = fs::path(testpaths::kTestDir) / ".." / "assets" / folder / (std::string("flag_") + c.flag + ".png");
            auto picture = engine::Texture::Load(file.string());
            ASSERT_TRUE(picture.ok()) << file;
            EXPECT_EQ(PixelOffer::RevealsSomething(**picture, 15), c.offered)
                << folder << " " << c.flag << ": " << PixelOffer::PixelationDifference(**picture, 15);
        }
}

}  // namespace
}  // namespace quiz::testing
