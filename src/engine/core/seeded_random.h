#pragma once
// A generator whose draws depend on its seed alone: the same numbers on every
// compiler, standard library and platform (std::uniform_int_distribution is not
// specified bit for bit, so it is not used here). For content every player must
// see alike, such as a schedule shared by date; play randomness stays on Random.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    // The next 64 bits (SplitMix64).
    std::uint64_t Next();
    // A whole number in [0, n); 0 when n is 0. Rejection keeps it exactly uniform.
    std::uint64_t Below(std::uint64_t n);
    // A number in [0, 1).
    double Unit();

    // Fisher-Yates from the end of the list.
    template <class T>
    void Shuffle(std::vector<T>& list) {
        for (std::size_t n = list.size(); n > 1; --n) std::swap(list[n - 1], list[Below(n)]);
    }

    // Mixes a few numbers into one seed (for "this seed, that cycle").
    static std::uint64_t Mix(std::uint64_t a, std::uint64_t b);

private:
    std::uint64_t state_;
};

}  // namespace engine
