// The memory model's arithmetic against values worked out by hand from the
// published formulas and default parameters.
#include <gtest/gtest.h>

#include "core/memory_model.h"

namespace quiz {
namespace {

struct Step {
    const char* what;
    MemoryState before;
    bool right;
    double elapsedDays;
    MemoryState after;
};

TEST(MemoryModel, EachAnswerMovesStabilityAndDifficultyAsTheFormulasSay) {
    const Step steps[] = {
        // First answers: S = w2 or w0; D = w4 - (G - 3) w5.
        {"first right", {}, true, 0, {3.7145, 5.1618}},
        {"first wrong", {}, false, 0, {0.4872, 7.6214}},
        // A right pick on the day it is due grows stability, difficulty stays.
        {"right after 3 days", {3.7145, 5.1618}, true, 3, {12.26235, 5.1618}},
        // Same day: recall is 1, nothing to gain.
        {"right again at once", {3.7145, 5.1618}, true, 0, {3.7145, 5.1618}},
        // A lapse: S'f = w11 D^-w12 ((S+1)^w13 - 1) e^(w14 (1-R)); D rises by 2 w6, reverted by w7.
        {"wrong after 3 days", {3.7145, 5.1618}, false, 3, {1.38096, 6.90116}},
        {"right a day after a miss", {0.4872, 7.6214}, true, 1, {2.42247, 7.54515}},
        // A lapse never raises stability above what it was.
        {"wrong a month after a half-day memory", {0.5, 5}, false, 30, {0.5, 6.74437}},
        // Difficulty stays within 1 .. 10.
        {"wrong at the hardest", {2, 10}, false, 2, {0.88157, 10}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const MemoryState got = MemoryModel::Next(s.before, s.right, s.elapsedDays);
        EXPECT_NEAR(got.stability, s.after.stability, 1e-4);
        EXPECT_NEAR(got.difficulty, s.after.difficulty, 1e-4);
    }
}

TEST(MemoryModel, RecallIsNinetyPercentAfterOneStabilityAndTheIntervalInvertsIt) {
    EXPECT_NEAR(MemoryModel::Retrievability(3.7145, 3.7145), 0.9, 1e-12);
    EXPECT_NEAR(MemoryModel::Retrievability(10, 3.7145), 0.78290, 1e-5);
    EXPECT_DOUBLE_EQ(MemoryModel::Retrievability(0, 2), 1);
    EXPECT_DOUBLE_EQ(MemoryModel::Retrievability(5, 0), 0);  // never answered
    EXPECT_NEAR(MemoryModel::Interval(10), 10, 1e-9);
    EXPECT_NEAR(MemoryModel::Interval(10, 0.8), 23.98026, 1e-5);
    EXPECT_NEAR(MemoryModel::Retrievability(MemoryModel::Interval(7, 0.7), 7), 0.7, 1e-12);
}

}  // namespace
}  // namespace quiz
