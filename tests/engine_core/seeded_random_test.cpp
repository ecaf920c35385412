#include <gtest/gtest.h>

#include <map>

#include "engine/core/seeded_random.h"

namespace engine {
namespace {

// Published SplitMix64 outputs: a platform or library that drew differently
// would give its players other daily questions.
TEST(SeededRandom, DrawsTheReferenceSequence) {
    SeededRandom r(1234567);
    const std::uint64_t expected[] = {6457827717110365317ull, 3203168211198807973ull, 9817491932198370423ull,
                                      4593380528125082431ull, 16408922859458223821ull};
    for (std::uint64_t e : expected) EXPECT_EQ(r.Next(), e);
}

TEST(SeededRandom, BelowStaysInRangeAndCoversIt) {
    SeededRandom r(5);
    std::map<std::uint64_t, int> seen;
    for (int i = 0; i < 7000; ++i) ++seen[r.Below(7)];
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen.rbegin()->first, 6u);
    for (auto [v, n] : seen) EXPECT_NEAR(n, 1000, 150) << v;
    EXPECT_EQ(r.Below(0), 0u);
    EXPECT_EQ(r.Below(1), 0u);
}

}  // namespace
}  // namespace engine
