/*
 * Draws integers and reals from one static xorshift state, so callers share a single sequence and
 * each draw moves it on for the others. Until InitState runs, the state holds fixed starting
 * words.
 */
#include "engine/Random.h"

namespace eng {

std::uint32_t Random::s_[4] = {123456789u, 362436069u, 521288629u, 88675123u};

void Random::InitState(std::uint32_t seed) {
    s_[0] = seed;
    for (int i = 1; i < 4; ++i) s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    // An all-zero state would produce zeros for ever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::NextU32() {
    std::uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive == minInclusive) return minInclusive;
    // A reversed range draws from (max, min], mirroring the forward one.
    const bool reversed = maxExclusive < minInclusive;
    // 64 bits, because the distance between two ints can exceed an int. Range(5, 2) has lo 2, hi 5
    // and span 3, so draws 0, 1, 2 give 5, 4, 3.
    const std::int64_t lo = reversed ? maxExclusive : minInclusive;
    const std::int64_t hi = reversed ? minInclusive : maxExclusive;
    const auto span = static_cast<std::uint64_t>(hi - lo);
    const auto draw = static_cast<std::int64_t>(NextU32() % span);
    return static_cast<int>(reversed ? hi - draw : lo + draw);
}

float Random::value() { return static_cast<float>(NextU32() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace eng
