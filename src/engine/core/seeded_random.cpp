#include "engine/core/seeded_random.h"

namespace engine {

std::uint64_t SeededRandom::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t SeededRandom::Below(std::uint64_t n) {
    if (n == 0) return 0;
    // The largest multiple of n that fits; draws at or above it would favour small results.
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % n);
    std::uint64_t x = Next();
    while (x >= limit) x = Next();
    return x % n;
}

double SeededRandom::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

std::uint64_t SeededRandom::Mix(std::uint64_t a, std::uint64_t b) {
    SeededRandom r(a ^ (b * 0xD6E8FEB86659FD93ull));
    r.Next();
    return r.Next();
}

}  // namespace engine
