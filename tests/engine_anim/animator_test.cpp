// Animator state machines, clip animations, tweens, particles and colliders on a null-backend engine.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/motion.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas_group.h"

using namespace engine;

namespace {

// An answer button's machine: a bool-driven pair, a trigger that hides, and a
// one-shot 0.5 s clip that scales the object to 2.
constexpr const char* kController = R"({
  "parameters": [{"name": "ClickedRight", "type": "bool"}, {"name": "hide", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle"},
    {"name": "Right", "clip": {"length": 0.5, "curves": [{"property": "scale", "keys": [[0, 1], [0.5, 2]]}]}},
    {"name": "Hidden", "clip": {"length": 0.25, "curves": [{"property": "alpha", "keys": [[0, 1], [0.25, 0]]}]}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Right", "duration": 0.1, "conditions": [{"param": "ClickedRight", "mode": "if"}]},
    {"from": "Right", "to": "Idle", "conditions": [{"param": "ClickedRight", "mode": "ifNot"}]},
    {"from": "any", "to": "Hidden", "conditions": [{"param": "hide"}]},
    {"from": "Hidden", "to": "Idle", "exitTime": 1}
  ]})";

// A fresh fixture is built per test, so triggers, bools and the current state don't carry over.
// The CanvasGroup gives the Hidden clip's alpha curve something to write to.
class AnimTest : public ::testing::Test {
protected:
    // The controller is in place before the first frame, so that frame settles the machine in its
    // default state, Idle. An ASSERT that fails here also skips the test body, which would
    // otherwise use null pointers.
    void SetUp() override {
        ASSERT_TRUE(h.ok()) << h.initError();
        object = GameObject::Create("Box");
        animator = object->AddComponent<Animator>();
        // FromJson hands back either a controller or an error text, so the result is tested before
        // it is dereferenced.
        auto c = AnimatorController::FromJson(kController, "answer.json");
        ASSERT_TRUE(c) << c.error();
        animator->controller = *c;
        object->AddComponent<CanvasGroup>();
        h.StepFrames(1);
    }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

    engine::testing::Harness h;
    GameObject* object = nullptr;
    Animator* animator = nullptr;
};

// The two directions differ on purpose: Idle to Right fades over 0.1 s and can be caught midway,
// while Right to Idle has no duration and lands within one frame.
TEST_F(AnimTest, BoolsDriveTransitionsWithTheirCrossFade) {
    EXPECT_EQ(State(), "Idle");
    animator->SetBool("ClickedRight", true);
    h.StepFrames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Right");
    // 0.15 s outlasts the 0.1 s fade. Right has no exit time, so it stays current for as long as
    // the bool is true.
    h.Step(0.15f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "Right");
    animator->SetBool("ClickedRight", false);
    h.StepFrames(1);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(animator->GetBool("ClickedRight"));
}

// The way in starts from "any" and the way out from an exit time, so a trigger left set would send
// the machine back to Hidden from Idle as well.
TEST_F(AnimTest, ATriggerFiresOnceAndIsConsumed) {
    animator->SetTrigger("hide");
    // GetBool also reads a trigger, which stays true until a transition takes it or it is reset.
    EXPECT_TRUE(animator->GetBool("hide"));
    h.StepFrames(1);
    EXPECT_EQ(State(), "Hidden");
    EXPECT_FALSE(animator->GetBool("hide"));
    // Back to Idle once the clip has run, and no second trip to Hidden.
    h.Step(0.5f);
    // 0.5 s is twice the 0.25 s clip, so its normalized time has passed the exit time of 1.
    EXPECT_EQ(State(), "Idle");
    h.Step(0.5f);
    EXPECT_EQ(State(), "Idle");
    // A trigger reset before the frame never fires.
    animator->SetTrigger("hide");
    // Both calls come before a frame runs, so the machine sees no pending trigger when it next
    // evaluates transitions.
    animator->ResetTrigger("hide");
    h.StepFrames(2);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimTest, NormalizedTimePassesOneOnceAOneShotClipEnded) {
    animator->SetBool("ClickedRight", true);  // or Right hands straight back to Idle
    animator->Play("Right", 0, 0);
    h.Step(0.25f);
    const float half = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // 0.25 s of a 0.5 s clip is 0.5. The tolerance of 0.05 allows 0.025 s of frame rounding.
    EXPECT_NEAR(half, 0.5f, 0.05f);
    // Halfway between the keys 1 and 2 the scale is 1.5.
    EXPECT_NEAR(object->transform().localScale().x, 1.5f, 0.05f);
    h.Step(0.5f);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "Right");
    // About 0.75 s have now played, and 0.75 / 0.5 is 1.5: the time is neither clamped at 1 nor
    // wrapped, though the pose stays at the end.
    EXPECT_GT(info.normalizedTime, 1.f);
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 2.f);  // held at the last key
    // Play from the start again.
    animator->Play("Right", 0, 0);
    // No frame runs in between, so Play itself must rewind the time rather than leave that to the
    // next update.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-6);
}

// Each entry breaks one rule, and the error must name both the cause and the source passed to
// FromJson. Matching a fragment leaves the rest of the wording free to change.
TEST(AnimatorController, MalformedControllersSayWhatIsWrong) {
    // A key is a time followed by its values, so the last entry's [0, 1] gives position one value
    // where it needs two.
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"states": []})", "needs states"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "no default state B"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "exitTime": 1}]})", "unknown state \"C\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"param": "x"}]}]})", "unknown parameter \"x\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})", "needs conditions or an exit time"},
        {R"({"parameters": [{"name": "p", "type": "colour"}], "states": [{"name": "A"}]})", "unknown type"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "size", "keys": [[0, 1]]}]}}]})", "unknown property"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "position", "keys": [[0, 1]]}]}}]})", "needs 2 values"},
    };
    for (const Case& c : cases) {
        auto r = AnimatorController::FromJson(c.json, "bad.json");
        // Fatal, because the lines below read the error, which a successful result would not hold.
        ASSERT_FALSE(r) << c.json;
        EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
        EXPECT_NE(r.error().find("bad.json"), std::string::npos) << r.error();
    }
}

// One Animation holds three clips, found by the name inside their JSON. They play one after
// another on the same tile, so the alpha that one leaves behind is what the next starts from.
TEST(ClipAnimation, PlaysNamedClipsToTheirEnd) {
    engine::testing::Harness h;
    GameObject* tile = GameObject::Create("Tile");
    auto* group = tile->AddComponent<CanvasGroup>();
    auto* anim = tile->AddComponent<Animation>();
    for (const char* json : {R"({"name": "FadeIn", "length": 0.3, "curves": [{"property": "alpha", "keys": [[0, 0], [0.3, 1]]}]})",
                             R"({"name": "FadeOut", "length": 0.3, "curves": [{"property": "alpha", "keys": [[0, 1], [0.3, 0]]}]})",
                             R"({"name": "Away", "length": 0.2, "curves": [{"property": "active", "keys": [[0, 1], [0.2, 0]]}]})"}) {
        auto clip = AnimationClip::FromJson(json);
        ASSERT_TRUE(clip) << clip.error();
        anim->AddClip(*clip);
    }
    h.StepFrames(1);
    // An unknown name is reported through the return value and starts nothing.
    EXPECT_FALSE(anim->Play("Missing"));
    ASSERT_TRUE(anim->Play("FadeOut"));
    EXPECT_TRUE(anim->IsPlaying("FadeOut"));
    h.Step(0.15f);
    // 0.15 s of 0.3 s is halfway from 1 to 0. The slack of 0.06 alpha equals 0.018 s of play.
    EXPECT_NEAR(group->alpha(), 0.5f, 0.06f);
    // 0.45 s in total runs past the 0.3 s clip, which ends playback but leaves the last key's
    // alpha on the group.
    h.Step(0.3f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    ASSERT_TRUE(anim->Play("FadeIn"));
    h.Step(0.5f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    // The active flag steps: still on until the last key.
    ASSERT_TRUE(anim->Play("Away"));
    h.Step(0.1f);
    // A blended value would be 0.5 here, which has no meaning for an on/off flag, so the first key
    // still holds.
    EXPECT_TRUE(tile->activeSelf());
    h.Step(0.2f);
    EXPECT_FALSE(tile->activeSelf());
}

// The keys run from 0 to 1 over one second, so the value at 0.5 is the easing function itself:
// easeIn gives 0.5 * 0.5 = 0.25 and easeOut mirrors it to 0.75.
TEST(ClipCurves, EasesBetweenKeys) {
    struct Case {
        const char* ease;
        float atHalf;
    } cases[] = {{"linear", 0.5f}, {"easeIn", 0.25f}, {"easeOut", 0.75f}, {"easeInOut", 0.5f}, {"step", 0.f}};
    for (const Case& c : cases) {
        const std::string json = std::string(R"({"curves": [{"property": "rotation", "ease": ")") + c.ease +
                                 R"(", "keys": [[0, 0], [1, 1]]}]})";
        auto clip = AnimationClip::FromJson(json);
        ASSERT_TRUE(clip) << clip.error();
        // Evaluate writes into the caller's array. Rotation has one value per key, so just v[0] is
        // read.
        float v[4];
        (*clip)->curves[0].Evaluate(0.5f, v);
        EXPECT_NEAR(v[0], c.atHalf, 1e-4) << c.ease;
        (*clip)->curves[0].Evaluate(2.f, v);
        // Time 2 lies beyond the last key at 1, and the value holds there. Even "step" has reached
        // 1 by then.
        EXPECT_FLOAT_EQ(v[0], 1.f) << c.ease << " past the end";
    }
}

TEST(Tweens, MoveTheirTargetAndGoWithIt) {
    engine::testing::Harness h;
    GameObject* coin = GameObject::Create("Coin");
    bool done = false;
    TweenOptions o;
    // Captures a local by reference, which is fine because the tween completes while the test is
    // still running.
    o.onComplete = [&] { done = true; };
    Tween::MoveTo(coin, {2, 4, 0}, 0.5f, o);
    h.Step(0.25f);
    EXPECT_NEAR(coin->transform().position().x, 1, 0.05f);
    h.Step(0.5f);
    EXPECT_TRUE(done);
    // Compared without the slack used midway: a finished tween must land on its goal, not one
    // frame short of it.
    EXPECT_FLOAT_EQ(coin->transform().position().y, 4);
    EXPECT_EQ(Tween::ActiveCount(), 0);

    // A tween whose target is destroyed midway is dropped without touching it.
    GameObject* other = GameObject::Create("Other");
    const Tween::Id id = Tween::ScaleTo(other, {3, 3, 3}, 1);
    h.Step(0.2f);
    GameObject::Destroy(other);
    // Checked before a frame runs, so the tween counts as inactive as soon as its target is
    // destroyed.
    EXPECT_FALSE(Tween::IsActive(id));
    // Runs past the tween's 1 s length, through frames in which a leftover tween would still write
    // to the target.
    h.Step(1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// Calm motion: what moves rests (a one-shot clip at its end, a loop at its
// start, a move tween at its goal) while fades still run their course.
TEST(CalmMotion, MovesRestAndFadesStillRun) {
    engine::testing::Harness h;
    // The setting is static and shared by the whole process, so it is switched back at the end of
    // the test.
    Motion::SetReduced(true);
    auto clip = AnimationClip::FromJson(R"({"length": 1, "curves": [
        {"property": "scale", "keys": [[0, 1], [0.5, 1.3], [1, 1]]},
        {"property": "position", "keys": [[0, 0, 0], [1, 40, 0]]},
        {"property": "alpha", "keys": [[0, 0], [1, 1]]}]})");
    ASSERT_TRUE(clip) << clip.error();
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<CanvasGroup>();
    (*clip)->Sample(box, 0.5f);
    // Normal playback would show 1.3 at 0.5 s; at rest the curve gives its end key, 1.
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(box->transform().localPosition().x, 40);
    EXPECT_NEAR(box->GetComponent<CanvasGroup>()->alpha(), 0.5f, 1e-4);

    (*clip)->loop = true;
    (*clip)->Sample(box, 0.5f);
    // A loop has no end to rest at, so position takes the first key, 0, instead of 40.
    EXPECT_FLOAT_EQ(box->transform().localPosition().x, 0);

    Tween::MoveTo(box, {2, 4, 0}, 0.5f);
    h.StepFrames(1);
    // One frame is far less than the 0.5 s asked for, yet the move is already at its goal.
    EXPECT_FLOAT_EQ(box->transform().position().x, 2);
    Tween::FadeTo(box, 0, 0.5f);
    h.StepFrames(1);
    // The fade starts from the sampled 0.5 and has had one frame of its 0.5 s, so it must still be
    // well above 0.
    EXPECT_GT(box->GetComponent<CanvasGroup>()->alpha(), 0.2f);
    Motion::SetReduced(false);
    // Lets the 0.5 s fade run out, so no tween is left active.
    h.Step(1);
}

// With no spread, the particles share one direction and their fall can be worked out: after 0.5 s
// the upward speed is 0.5 - 10 * 0.5 = -4.5.
TEST(Particles, BurstLiveTheirLifetimeAndFall) {
    engine::testing::Harness h;
    GameObject* puff = GameObject::Create("Puff");
    auto* ps = puff->AddComponent<ParticleSystem>();
    ps->burstCount = 30;
    ps->main.startLifetime = 1;
    ps->main.gravity = 10;
    ps->main.startSpeed = 0.5f;
    ps->spread = 0;
    ps->direction = 90;  // straight up at first
    h.StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 30);
    h.Step(0.5f);
    for (const auto& p : ps->particles()) EXPECT_LT(p.velocity.y, 0) << "gravity turns them down";
    // 1.1 s in total, just past the 1 s lifetime.
    h.Step(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    // Looping emits a burst per cycle until stopped.
    ps->main.loop = true;
    // A lifetime longer than the cycle makes bursts overlap: at 1.05 s the first 30 are still
    // alive when the second 30 have joined them.
    ps->main.startLifetime = 1.5f;
    ps->Play();
    h.Step(1.05f);
    EXPECT_EQ(ps->particleCount(), 60);
    ps->Stop();
    // Longer than the 1.5 s lifetime, so even the newest particles have expired, and no burst may
    // follow Stop.
    h.Step(1.6f);
    EXPECT_EQ(ps->particleCount(), 0);
}

// The picture spans -2 to 2 on both axes. The plank is centred at 1 with a world size of 0.5 * 2 =
// 1, so it spans 0.5 to 1.5, inside the picture.
TEST(Colliders, PointQueriesHonourTheLayerMask) {
    engine::testing::Harness h;
    GameObject* picture = GameObject::Create("Picture");
    auto* box = picture->AddComponent<BoxCollider2D>();
    box->size = {4, 4};
    GameObject* plank = GameObject::Create("Plank");
    plank->SetLayer(1);
    plank->transform().SetPosition({1, 1, 0});
    plank->transform().SetLocalScale({2, 2, 1});
    auto* plankBox = plank->AddComponent<BoxCollider2D>();
    plankBox->size = {0.5f, 0.5f};  // 1 × 1 in the world
    h.StepFrames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 1.4f}), plankBox) << "the later collider is on top";
    // The picture was never given a layer and is found on layer 0. The mask filters out the plank
    // lying above it.
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 1.4f}, Physics2D::LayerMask(0)), box);
    // The point is inside the picture, but the mask admits layer 1 alone, so the query must come
    // back empty.
    EXPECT_EQ(Physics2D::OverlapPoint({-1.9f, 0}, Physics2D::LayerMask(1)), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.6f, 1.6f}, Physics2D::LayerMask(1)), nullptr) << "outside the scaled box";
    plank->SetActive(false);
    // No frame runs after SetActive, so the query must skip an inactive collider at once.
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 1.4f}), box);
}

}  // namespace
