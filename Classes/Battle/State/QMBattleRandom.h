#pragma once
// The generator a battle draws from: the game's 48-bit lrand48 generator (QMRandom's
// algorithm) with a state of its own, so a battle replays exactly from its seed whatever
// the rest of the game draws meanwhile. The blackboard holds the battle's one generator;
// a new one continues the game's start-up stream, tests and benchmarks seed it.

#include <cstdint>

class QMBattleRandom {
public:
    // Takes the game generator's current state.
    QMBattleRandom();

    // As srand48(seed).
    void seed(long seedValue);
    // A non-negative draw in [0, 2^31), as lrand48.
    long next();
    // next() * 2^-31, in [0, 1): what battle code compares probabilities with.
    double nextUnit();
    // A draw modulo n (0 for n <= 0): the pick among n candidates.
    int pick(int n);

    uint64_t state() const { return m_state; }
    void setState(uint64_t state);

private:
    uint64_t m_state = 0;
};
