#pragma once
// Seedable random source. The same seed gives the same numbers on every platform
// (the generator and the range mapping are our own, not the standard library's
// distributions, which differ between implementations).
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed);
    // The process-wide source; --seed reseeds it.
    static Random& Main();

    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Uniform integer in [minInclusive, maxInclusive]; both ends can occur.
    // Swapped ends are put in order.
    int Int(int minInclusive, int maxInclusive);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the
    // range is empty.
    int IntExclusive(int minInclusive, int maxExclusive);
    // Uniform float in [min, max]; both ends can occur.
    float Float(float min, float max);
    // Uniform double in [0, 1).
    double Unit();

private:
    uint64_t _s[4];
};

}  // namespace engine
