// Seeded runs must ask the same questions on every standard library, so the
// engine draws its integers itself. On the desktop's libstdc++ the draws must
// stay exactly those of std::uniform_int_distribution, which the seeded script
// tests were written against.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "engine/core/float_chars.h"
#include "engine/core/uniform.h"

namespace {

TEST(Uniform, DrawsWhatTheDesktopLibraryDraws) {
    struct Range {
        int min, max;
    };
    // One-wide, small, non-powers of two, a power of two, negative, and the widest.
    const Range ranges[] = {{0, 0}, {0, 1}, {0, 2}, {0, 6}, {0, 54}, {-5, 5}, {1, 1024}, {0, 1 << 30}, {INT_MIN, INT_MAX}};
    for (const Range r : ranges) {
        SCOPED_TRACE(::testing::Message() << r.min << ".." << r.max);
        std::mt19937 ours(12345), theirs(12345);
        std::uniform_int_distribution<int> d(r.min, r.max);
        for (int i = 0; i < 20000; ++i) ASSERT_EQ(engine::UniformInt(ours, r.min, r.max), d(theirs)) << "draw " << i;
    }
}

TEST(FloatChars, ParsesWholeNumbersOnlyAndReadsFloatsBackShortest) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {{"1.5", true, 1.5f}, {"-0.25", true, -0.25f}, {"3", true, 3.f}, {"1e3", true, 1000.f},
                          {"", false, 0}, {" 1", false, 0}, {"+1", false, 0}, {"1.5x", false, 0}, {"abc", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float out = -99.f;
        const std::string s = c.text;
        EXPECT_EQ(engine::ParseAll(s.data(), s.data() + s.size(), out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.value);
        }
    }
    // 0.1f is 0.100000001490116...; its shortest text reads back as 0.1.
    EXPECT_EQ(engine::ShortestFloatAsDouble(0.1f), 0.1);
    EXPECT_EQ(engine::ShortestFloatAsDouble(1.f / 3.f), 0.33333334);
}

}  // namespace
