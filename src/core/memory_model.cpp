/*
 * Turns the two numbers of a memory, stability and difficulty, into a chance of recall, a waiting
 * time and the state after the next answer. Retrievability is the forgetting curve and Interval is
 * the same curve solved for time. Next reads the curve first, because how far recall had dropped
 * decides how much stability changes.
 */
#include "core/memory_model.h"

#include <algorithm>
#include <cmath>

namespace quiz {

namespace {

constexpr double kDecay = -0.5;
constexpr double kFactor = 19.0 / 81.0;  // makes R(S, S) = 0.9
constexpr double kMinStability = 0.01;   // a few minutes: keeps the arithmetic finite
constexpr double kMaxStability = 36500;
constexpr int kAgain = 1;
constexpr int kGood = 3;

const auto& w = MemoryModel::kW;

double InitialDifficulty(int grade) { return w[4] - (grade - 3) * w[5]; }

double ClampDifficulty(double d) { return std::clamp(d, 1.0, 10.0); }

}  // namespace

double MemoryModel::Retrievability(double elapsedDays, double stability) {
    if (stability <= 0) return 0;
    return std::pow(1 + kFactor * std::max(0.0, elapsedDays) / stability, kDecay);
}

double MemoryModel::Interval(double stability, double retention) {
    // At retention 0.9 the power gives 1 / 0.81, and less 1 that is 19/81, so the interval equals
    // the stability.
    return stability / kFactor * (std::pow(retention, 1 / kDecay) - 1);
}

MemoryState MemoryModel::Next(const MemoryState& before, bool right, double elapsedDays) {
    const int grade = right ? kGood : kAgain;
    // A first right answer starts at stability 3.7145 and difficulty 5.1618, a first miss at
    // 0.4872 and 7.6214.
    if (before.stability <= 0) return {w[grade - 1], ClampDifficulty(InitialDifficulty(grade))};

    const double s = before.stability;
    const double d = before.difficulty;
    const double r = Retrievability(elapsedDays, s);
    // Mean reversion towards the difficulty of a first "Good".
    const double nextD = ClampDifficulty(w[7] * InitialDifficulty(kGood) + (1 - w[7]) * (d - w[6] * (grade - 3)));
    double nextS;
    if (right) {
        // With r = 1 the inner bracket is 0 and stability stays as it was; the further recall had
        // dropped, the more a right answer adds.
        nextS = s * (std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) * (std::exp(w[10] * (1 - r)) - 1) + 1);
    } else {
        nextS = w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp(w[14] * (1 - r));
        nextS = std::min(nextS, s);  // forgetting never makes a memory stronger
    }
    return {std::clamp(nextS, kMinStability, kMaxStability), nextD};
}

}  // namespace quiz
