#pragma once
// The shared random generator, with the engine's conventions: integers in [a, b)
// (a when b equals a), reals in [a, b]. Written here (xorshift128) so a seed gives
// the same sequence with any standard library and on every platform.
#include <cstdint>

namespace eng {

class Random {
public:
    static void InitState(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();          // [0, 1], both ends included
    static std::uint32_t NextU32();

private:
    static std::uint32_t s_[4];
};

}  // namespace eng
