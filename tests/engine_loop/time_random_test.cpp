/*
 * Checks the engine's clock and random generator, which are reached through static calls and so
 * carry their state from one test to the next. The clock test advances frames by a fixed manual
 * step, so its expected times do not depend on the machine. The random tests seed first and then
 * compare whole sequences or the set of values drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

TEST(TimeTest, ManualClockStepsScaledAndUnscaledTimeApart) {
    Time::UseManualClock(true);
    Time::SetManualStep(0.1f);
    Time::Reset();
    Time::SetTimeScale(0.5f);
    // Ten steps of 0.1 make 1.0 unscaled; at scale 0.5 each adds 0.05, so scaled time reaches 0.5.
    for (int i = 0; i < 10; ++i) Time::BeginFrame();
    EXPECT_EQ(Time::frameCount(), 10u);
    EXPECT_NEAR(Time::time(), 0.5, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-5);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);

    Time::SetTimeScale(-3);  // no running backwards
    EXPECT_EQ(Time::timeScale(), 0.f);
    Time::BeginFrame();
    EXPECT_NEAR(Time::time(), 0.5, 1e-5);

    // A stalled frame is cut, so timers do not all fire at once after a hiccup.
    Time::SetTimeScale(1);
    Time::SetManualStep(5.f);
    Time::BeginFrame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::kMaximumDeltaTime);

    // The step outlives this test, so the 5 second one must not stay behind for later tests.
    Time::SetManualStep(1.f / 60.f);
    Time::Reset();
}

TEST(RandomTest, SameSeedReplaysTheSameSequence) {
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 20; ++i) v.push_back(static_cast<float>(Random::Range(0, 1000)) + Random::value());
        std::vector<int> deck = {1, 2, 3, 4, 5, 6, 7, 8};
        std::shuffle(deck.begin(), deck.end(), Random::Engine());
        for (int d : deck) v.push_back(static_cast<float>(d));
        return v;
    };
    Random::InitState(1234);
    const auto first = draw();
    // The first draw moved the shared engine on; without reseeding, the second would continue the
    // sequence instead of replaying it.
    Random::InitState(1234);
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(Random::seed(), 1234u);
    Random::InitState(1235);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, RangesKeepTheirBounds) {
    Random::InitState(7);
    struct Case {
        int min, max;
        std::set<int> expected;  // every value 2000 draws should reach, and nothing else
    };
    const Case cases[] = {
        {0, 4, {0, 1, 2, 3}},
        {-2, 1, {-2, -1, 0}},
        {5, 6, {5}},
        {3, 3, {3}},
        {5, 2, {3, 4, 5}},  // reversed bounds: (max, min]
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        // The upper bound is left out, except that equal bounds give that value: (3, 3) yields 3.
        // With at most four possible values, 2000 draws practically cannot miss one.
        for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.min, c.max));
        EXPECT_EQ(seen, c.expected);
    }
    for (int i = 0; i < 2000; ++i) {
        const float f = Random::Range(2.f, 3.f);
        ASSERT_GE(f, 2.f);
        ASSERT_LE(f, 3.f);
        const float r = Random::Range(3.f, 2.f);
        ASSERT_GE(r, 2.f);
        ASSERT_LE(r, 3.f);
        const float v = Random::value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
    }
    EXPECT_EQ(Random::Range(4.f, 4.f), 4.f);
}

}  // namespace
