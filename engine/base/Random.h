#pragma once
// The engine's own random numbers, for visual variety (particles, effects).
// They come from a generator of their own so that nothing the engine draws
// shifts the game's random sequence. Main thread only.

#include <cstdint>

namespace engine {

void seedRandom(uint64_t seed);
// Uniform in [0, 1).
float random01();
// Uniform in [-1, 1).
float randomMinus1To1();
// Uniform integer in [lo, hi]; lo when hi < lo.
int randomInt(int lo, int hi);
// Uniform in [lo, hi).
float randomRange(float lo, float hi);

} // namespace engine
