// Planks mode on the real game scene: a moving sight shoots planks off the
// picture (or they are tapped when aiming is off); every shot is paid.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_system.h"
#include "engine/physics2d/box_collider2d.h"
#include "play/aim.h"
#include "play/planks_manager.h"
#include "reveal_fixture.h"
#include "support/shown_session.h"

namespace quiz::testing {
namespace {

// Plays shots through the real action button and checks what they do to the planks, coins, sounds
// and saved record. OpenQuestion has to run first, because the helpers read the manager from the
// picture it shows. From there one tap on the action button starts aiming and a second fires at
// the plank under the sight. The last test leaves the scene out and drives a bare Aim by hand to
// follow its path round the bounds.
class PlanksMode : public RevealFixture {
protected:
    PlanksManager* Manager() const { return Picture() ? Picture()->GetComponent<PlanksManager>() : nullptr; }
    // Indexes come out in ascending order, so the tests can compare them with sorted literal
    // lists.
    std::vector<std::int32_t> Hidden() const {
        std::vector<std::int32_t> out;
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(Manager()->planks.size()); ++i)
            if (!Manager()->PlankShown(i)) out.push_back(i);
        return out;
    }
    // Starts aiming, puts the sight over plank `i` and shoots.
    void ShootAt(std::int32_t i) {
        // A fatal assert here ends only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        Tap(Action()->gameObject());
        ASSERT_TRUE(Manager()->isAiming);
        engine::GameObject* sight = Manager()->aimGo.get();
        ASSERT_NE(sight, nullptr);
        // A moving sight could leave the plank before the second tap, so it is stopped first.
        sight->GetComponent<Aim>()->speed = 0;
        sight->transform().SetPosition(Manager()->planks[static_cast<std::size_t>(i)]->transform().position());
        Tap(Action()->gameObject());
        h.StepFrames(2);
    }
};

TEST_F(PlanksMode, TwentyFivePlanksCoverTheShownPicture) {
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Planks));
    ASSERT_EQ(Manager()->planks.size(), 25u);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_EQ(Price(), "20");
    // The sight's area is the shown picture, inside the planks' box.
    const engine::Rect box = Manager()->boundsBox->bounds();
    EXPECT_NEAR(Manager()->leftBounds.x, box.xMin() + 0.05f, 1e-4);
    EXPECT_NEAR(Manager()->rightBounds.y, box.yMax() - 0.05f, 1e-4);
    // Every plank is found under its own centre on the planks' layer.
    for (std::size_t i = 0; i < Manager()->planks.size(); ++i) {
        const engine::Vec3 c = Manager()->planks[i]->transform().position();
        // The mask keeps colliders on other layers from being returned in place of the plank.
        auto* hit = engine::Physics2D::OverlapPoint({c.x, c.y}, engine::Physics2D::LayerMask(PlanksManager::kPlankLayer));
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject(), Manager()->planks[i].get());
    }
}

TEST_F(PlanksMode, AShotRemovesThePlankUnderTheSightAndAMissStillCharges) {
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Planks, {}, 100));
    auto* icon = h.Find("GameCanvas/Level/Task/GameActions/Action/Icon")->GetComponent<engine::Animator>();
    Tap(Action()->gameObject());
    EXPECT_TRUE(icon->GetBool("isLooping"));
    EXPECT_EQ(Count("startAim"), 1);
    // ShootAt expects its first tap to start aiming; with aiming still on, that tap would be the
    // shot.
    Manager()->CancelAiming();
    EXPECT_FALSE(icon->GetBool("isLooping"));

    ASSERT_NO_FATAL_FAILURE(ShootAt(7));
    EXPECT_EQ(Hidden(), std::vector<std::int32_t>{7});
    EXPECT_EQ(Count("shot"), 1);
    // One shot at 20 takes 100 to 80, so the cancelled aim cost nothing.
    EXPECT_EQ(gc->Coins(), 80);
    EXPECT_EQ(Saved().openedPlanks, std::vector<std::int32_t>{7});
    EXPECT_EQ(Manager()->aimGo.get(), nullptr);
    EXPECT_FALSE(icon->GetBool("isLooping"));
    // The puff flies in the question's colour.
    auto puffs = engine::GameObject::FindObjectsOfType<engine::ParticleSystem>();
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(puffs[0]->main.startColor, quiz::testing::ShownQuestion().levelColor);

    // Plank 7 is already gone but keeps its place in the list, so its position can still be aimed
    // at. The shot misses and takes 80 to 60.
    ASSERT_NO_FATAL_FAILURE(ShootAt(7));
    EXPECT_EQ(Count("miss"), 1);
    EXPECT_EQ(gc->Coins(), 60);
    // The miss must not add a second 7 to the record.
    EXPECT_EQ(Saved().openedPlanks, std::vector<std::int32_t>{7});
    EXPECT_EQ(CoinsInFile(), 60);
    h.Step(2.5f);
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<engine::ParticleSystem>().empty());
}

TEST_F(PlanksMode, SavedPlanksStayRemoved) {
    LevelInfo saved;
    // The first and last of the 25 indexes, so a slip at either end of the range would show.
    saved.openedPlanks = {0, 24};
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Planks, saved));
    EXPECT_EQ(Hidden(), (std::vector<std::int32_t>{0, 24}));
    EXPECT_EQ(Manager()->planksOppened, (std::vector<std::int32_t>{0, 24}));
}

TEST_F(PlanksMode, AnUnpayableShotPlaysWrongAndChangesNothing) {
    // One coin short of the price of 20. Aiming still starts, and the refusal comes with the shot.
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Planks, {}, 19));
    ASSERT_NO_FATAL_FAILURE(ShootAt(3));
    EXPECT_EQ(Count("wrong"), 1);
    EXPECT_EQ(Count("shot") + Count("miss"), 0);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_EQ(gc->Coins(), 19);
    EXPECT_TRUE(Saved().openedPlanks.empty());
}

TEST_F(PlanksMode, TheBackKeyPutsTheSightAwayWithoutAShot) {
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Planks, {}, 100));
    Tap(Action()->gameObject());
    ASSERT_TRUE(Manager()->isAiming);
    ASSERT_TRUE(h.Key("escape").ok());
    EXPECT_FALSE(Manager()->isAiming);
    EXPECT_EQ(Manager()->aimGo.get(), nullptr);
    // The key press is used up by the aiming and must not open the menu as well.
    EXPECT_FALSE(h.Find("GameCanvas/Popups/MenuPopup")->activeSelf());
    EXPECT_EQ(gc->Coins(), 100);
    EXPECT_TRUE(Hidden().empty());
}

TEST_F(PlanksMode, WithAimingOffPlanksAreTappedAndTheActionButtonStaysAway) {
    // Set before the scene opens, so the mode starts without its action button.
    settings->disableAiming = true;
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Planks, {}, 100));
    EXPECT_FALSE(h.Find("GameCanvas/Level/Task/GameActions")->activeSelf());
    ASSERT_TRUE(h.Tap(Manager()->planks[12]->Path()).ok());
    EXPECT_EQ(Hidden(), std::vector<std::int32_t>{12});
    EXPECT_EQ(gc->Coins(), 80);
}

TEST(AimMovement, RunsAlongTheEdgesSideAfterSideInsideTheBounds) {
    engine::testing::Harness h;
    engine::GameObject* o = engine::GameObject::Create("Sight");
    auto* aim = o->AddComponent<Aim>();
    const engine::Vec2 lo{-2, -1}, hi{2, 1};
    o->transform().SetPosition({0, lo.y, 0});
    aim->OnStart(lo, hi);
    aim->speed = 6;
    std::vector<std::int32_t> sides{aim->currentSide};
    // 600 steps of 1/60 make ten seconds of movement.
    for (int frame = 0; frame < 600; ++frame) {
        aim->Advance(1.f / 60);
        const engine::Vec3 p = o->transform().position();
        ASSERT_GE(p.x, lo.x - 1e-4f);
        ASSERT_LE(p.x, hi.x + 1e-4f);
        ASSERT_GE(p.y, lo.y - 1e-4f);
        ASSERT_LE(p.y, hi.y + 1e-4f);
        // Only changes are recorded, so neighbouring entries always differ.
        if (aim->currentSide != sides.back()) sides.push_back(aim->currentSide);
        // The target always lies on the edge of its side.
        const engine::Vec2 t = aim->moveToPoint;
        // Sides run 1 bottom, 2 right, 3 top, 4 left.
        switch (aim->currentSide) {
            case 1: ASSERT_FLOAT_EQ(t.y, lo.y); break;
            case 2: ASSERT_FLOAT_EQ(t.x, hi.x); break;
            case 3: ASSERT_FLOAT_EQ(t.y, hi.y); break;
            case 4: ASSERT_FLOAT_EQ(t.x, lo.x); break;
        }
    }
    // Five entries mean four changes, a full lap, so the step from side 4 back to 1 is among them.
    ASSERT_GE(sides.size(), 5u);
    // For example 1 % 4 + 1 gives 2, and 4 % 4 + 1 gives 1.
    for (std::size_t i = 1; i < sides.size(); ++i) EXPECT_EQ(sides[i], sides[i - 1] % 4 + 1);
}

}  // namespace
}  // namespace quiz::testing
