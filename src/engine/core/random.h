#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one shared generator for game randomness. Seeded from the clock at start-up
// unless the command line gives --seed, so a seeded run replays the same quiz.
class Random {
public:
    // A whole number in [min, maxExclusive); min when the range is empty, and with
    // the bounds reversed a number in (maxExclusive, min].
    static int Range(int min, int maxExclusive);
    // A number in [min, max], both ends included (either order).
    static float Range(float min, float max);
    // A number in [0, 1], both ends included.
    static float value();
    static void InitState(std::uint32_t seed);
    static std::uint32_t seed();
    // For std::shuffle and distributions; draws from it advance the same sequence.
    static std::mt19937& Engine();
};

}  // namespace engine
