// Four pictures for one answer, on the "FourPictures" template.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/gfx/sprite.h"
#include "engine/testing/harness.h"
#include "play/four_images_manager.h"
#include "play/level_color.h"
#include "reveal_fixture.h"

namespace quiz {
namespace {

// Checks how the pictures of one answer fill the template's four slots, first on a bare instance
// and then in the game scene. The first test builds grey sprites here and compares slots with them
// by pointer, so each call has to return a new object. The scene test sets the level's mode before
// OpenGame.
std::shared_ptr<engine::Sprite> Picture(std::uint8_t shade) {
    auto t = std::make_shared<engine::Texture>(8, 6);
    t->Fill({shade, shade, shade, 255});
    return engine::Sprite::FromTexture(t);
}

TEST(FourImages, ThreeSpritesFillThreeSlotsAndTheFourthKeepsItsTemplatePicture) {
    engine::testing::Harness h;
    auto tpl = engine::Prefab::Load("templates/FourPictures");
    ASSERT_TRUE(tpl);
    engine::GameObject* root = tpl->Instantiate();
    auto* m = root->GetComponent<FourImagesManager>();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->images.size(), 4u);
    const auto before = m->images[3]->sprite();
    const std::vector<std::shared_ptr<engine::Sprite>> sprites = {Picture(10), Picture(20), Picture(30)};
    m->OnStart(sprites);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m->images[i]->sprite(), sprites[i]);
        EXPECT_TRUE(m->images[i]->raycastTarget());
    }
    EXPECT_EQ(m->images[3]->sprite(), before);
    EXPECT_FALSE(m->images[3]->raycastTarget());
    // One entry per slot, not per sprite passed in: three sprites give three true and a closing
    // false.
    EXPECT_EQ(m->filled(), (std::vector<bool>{true, true, true, false}));
}

}  // namespace
}  // namespace quiz

namespace quiz::testing {
namespace {

class FourImagesScene : public RevealFixture {};

TEST_F(FourImagesScene, AFourPictureLevelLaysTheSlotsOverThePicture) {
    SetCategory("europe_Flag");
    // The mode goes both into the list's first entry and into currentLevel, so the two agree
    // whichever one is read.
    for (auto* l : {&gc->CurrentCategory.Levels.Edit().front(), &gc->CurrentCategory.currentLevel})
        l->gameType = GameMode::FourImages;
    gc->CurrentCategory.useMixedTypes = true;
    OpenGame();
    auto* slots = h.Find("GameCanvas/Level/Task/Picture/TaskImage/FourPictures");
    ASSERT_NE(slots, nullptr);
    auto* m = slots->GetComponent<FourImagesManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->images.size(), 4u);
    // Inside the fixture class, Picture() is the member that finds TaskImage; it hides the sprite
    // helper of that name above.
    EXPECT_NE(Picture()->GetComponent<LevelColor>(), nullptr);
    EXPECT_FALSE(h.Find("GameCanvas/Level/Task/GameActions")->activeSelf());
}

}  // namespace
}  // namespace quiz::testing
