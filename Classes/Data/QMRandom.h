#pragma once
// The game's random draws: the 48-bit linear congruential generator of lrand48
// (x' = 0x5DEECE66D * x + 11 mod 2^48, a draw is bits 47..17 of the new state).
// Start-up seeds it once with the time; tests seed it to replay a battle.
// The engine's visual randomness uses its own generator, so nothing drawn for
// effects moves a battle's sequence.

#include <cstdint>

class QMRandom {
public:
    // Same state as srand48(seed): the seed's low 32 bits above 0x330E.
    static void seed(long seedValue);
    // A non-negative draw in [0, 2^31), as lrand48.
    static long next();
    // next() * 2^-31, in [0, 1): what battle code compares probabilities with.
    static double nextUnit();

    static uint64_t state();
    static void setState(uint64_t state);
};
