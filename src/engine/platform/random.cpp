/*
 * Draws numbers from four 64-bit words of state that Seed fills and NextU64 steps. The other draws
 * are built on NextU64 and advance the same state, so a repeatable run needs the same calls in the
 * same order. There is no lock around the state.
 */
#include "engine/platform/random.h"

#include <utility>

namespace engine {

// xoshiro256** seeded through splitmix64.
static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

Random::Random(uint64_t seed) { Seed(seed); }

Random& Random::Main() {
    static Random r;
    return r;
}

void Random::Seed(uint64_t seed) {
    // SplitMix advances seed by reference, so the four words differ and cannot all be zero, a
    // state the generator would never leave.
    for (auto& s : _s) s = SplitMix(seed);
}

uint64_t Random::NextU64() {
    uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

int Random::Int(int minInclusive, int maxInclusive) {
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    // Widened to 64 bits because the full int range has 2^32 values, too many for an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxInclusive) - minInclusive) + 1;
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t v;
    do v = NextU64();
    while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(v % span));
}

int Random::IntExclusive(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return Int(minInclusive, maxExclusive - 1);
}

// The top 53 bits fill a double's precision exactly; the largest result is 1 - 2^-53, so 1 never
// occurs.
double Random::Unit() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

float Random::Float(float min, float max) {
    // 2^24 + 1 evenly spaced steps so that both ends are reachable.
    double t = static_cast<double>(NextU64() % ((1u << 24) + 1)) / static_cast<double>(1u << 24);
    // The difference is taken in double, where two far-apart floats cannot overflow.
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

}  // namespace engine
