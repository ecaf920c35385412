// The film being scraped, drawn with the software backend: the picture shows
// through where the pen went, the spatula rides on the stroke. The shots land in
// <build>/shots/reveal_*.png for a look by eye.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/gfx/texture.h"
#include "engine/render/camera.h"
#include "play/erasure_manager.h"
#include "play/reveal_picture.h"
#include "reveal_fixture.h"
#include "support/test_paths.h"

namespace quiz::testing {
namespace {

class RevealShots : public RevealFixture {
protected:
    static void SetUpTestSuite() { backend = "software"; }
    static void TearDownTestSuite() { backend = "null"; }

    std::shared_ptr<engine::Texture> Shoot(const std::string& name) {
        const std::string path = std::string(testpaths::kBinaryDir) + "/shots/reveal_" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(h.Screenshot(path)) << path;
        auto t = engine::Texture::Load(path);
        return t.ok() ? *t : nullptr;
    }
    // The screenshot pixel under a world point.
    static engine::Color32 At(const engine::Texture& shot, engine::Vec2 world) {
        const engine::Vec2 s = engine::Camera::WorldToScreenPoint({world.x, world.y, 0});
        return shot.GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

TEST_F(RevealShots, TheFilmGivesWayUnderTheSpatula) {
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, {}, 100));
    const engine::Rect r = RevealPicture::ShownWorldRect(*Picture());
    auto point = [&](float fx, float fy) { return engine::Vec2{r.x + r.width * fx, r.y + r.height * fy}; };
    auto covered = Shoot("erasure_covered");
    ASSERT_TRUE(covered);
    const auto screen = [](engine::Vec2 w) { return engine::Camera::WorldToScreenPoint({w.x, w.y, 0}); };
    engine::Input::PostMouseButton(0, true, screen(point(0.15f, 0.4f)));
    h.StepFrames(1);
    for (int i = 1; i <= 16; ++i) {
        engine::Input::PostMouseMove(screen(point(0.15f + 0.045f * static_cast<float>(i), 0.4f + 0.015f * static_cast<float>(i))));
        h.StepFrames(1);
    }
    EXPECT_TRUE(h.Find("GameCanvas/Level/Task/Picture/Spatula")->activeSelf());
    auto scraping = Shoot("erasure_scraping");
    ASSERT_TRUE(scraping);
    engine::Input::PostMouseButton(0, false, screen(point(0.87f, 0.64f)));
    h.StepFrames(1);
    // Early in the stroke the film is gone; well away from it, it stays.
    const engine::Vec2 scraped = point(0.3f, 0.45f), away = point(0.5f, 0.9f);
    EXPECT_FALSE(At(*covered, scraped) == At(*scraping, scraped));
    EXPECT_EQ(At(*covered, away), At(*scraping, away));
}

}  // namespace
}  // namespace quiz::testing
