// The game's generator reproduces the C library's lrand48 sequence.

#include <cstdlib>

#include <gtest/gtest.h>

#include "Classes/Data/QMRandom.h"

namespace {

TEST(QMRandom, FollowsLrand48) {
    // Both generators get the same seed and are then drawn in lockstep, so a wrong step shows at
    // the first draw that differs; the seeds include zero and a negative one.
    for (long seed : {0L, 1L, 42L, 1773072000L, -7L}) {
        QMRandom::seed(seed);
        srand48(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(QMRandom::next(), lrand48()) << "seed " << seed << " draw " << i;
    }
}

TEST(QMRandom, ReseedingReplaysAndUnitDrawsStayBelowOne) {
    QMRandom::seed(99);
    long first = QMRandom::next();
    // Saved between the two draws, so restoring it must give the second value again, even though
    // the generator was reseeded meanwhile.
    uint64_t saved = QMRandom::state();
    long second = QMRandom::next();
    QMRandom::seed(99);
    EXPECT_EQ(QMRandom::next(), first);
    QMRandom::setState(saved);
    EXPECT_EQ(QMRandom::next(), second);
    for (int i = 0; i < 1000; ++i) {
        double u = QMRandom::nextUnit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

} // namespace
