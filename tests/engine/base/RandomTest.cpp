/*
 * Checks that the engine's random numbers repeat for a given seed, stay inside their ranges and
 * leave the C library's lrand48 sequence alone. Tests that need a fixed sequence seed the engine
 * themselves, because its generator is shared state.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(EngineRandom, SeedingRepeatsTheSequence) {
    engine::seedRandom(1234);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(engine::random01());
    engine::seedRandom(1234);
    for (float f : first) EXPECT_EQ(engine::random01(), f);
}

TEST(EngineRandom, StaysInsideItsRanges) {
    engine::seedRandom(7);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        float f = engine::random01();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        float m = engine::randomMinus1To1();
        ASSERT_GE(m, -1.0f);
        ASSERT_LT(m, 1.0f);
        // Both ends are included here, unlike the float ranges above, whose upper end is left out.
        int n = engine::randomInt(-2, 2);
        ASSERT_GE(n, -2);
        ASSERT_LE(n, 2);
        sawLo |= n == -2;
        sawHi |= n == 2;
    }
    EXPECT_TRUE(sawLo && sawHi);
    // With the bounds reversed, the first argument comes back.
    EXPECT_EQ(engine::randomInt(5, 1), 5);
}

TEST(EngineRandom, DoesNotShiftTheGamesGenerator) {
    srand48(99);
    long expected[3] = {lrand48(), lrand48(), lrand48()};
    srand48(99);
    long got[3];
    for (long& g : got) {
        // These draws sit between the lrand48 calls, so an engine sharing that generator's state
        // would shift the three values read here.
        engine::random01();
        engine::randomInt(0, 100);
        g = lrand48();
    }
    EXPECT_EQ(got[0], expected[0]);
    EXPECT_EQ(got[1], expected[1]);
    EXPECT_EQ(got[2], expected[2]);
}

} // namespace
