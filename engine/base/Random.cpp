#include "engine/base/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 g(0x5157494c4cULL);
    return g;
}

} // namespace

void seedRandom(uint64_t seed) { generator().seed(seed); }

float random01() {
    // 24 bits fill a float's mantissa exactly, so the result stays below 1.
    return static_cast<float>(generator()() >> 40) / 16777216.0f;
}

float randomMinus1To1() { return random01() * 2.0f - 1.0f; }

int randomInt(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi);
    return d(generator());
}

float randomRange(float lo, float hi) { return lo + (hi - lo) * random01(); }

} // namespace engine
