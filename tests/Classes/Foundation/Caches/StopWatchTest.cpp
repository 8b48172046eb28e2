/*
 * Feeds StopWatch a settable clock, so that interval sums can be checked to the microsecond; the
 * last test uses its built-in clock. A test sets the time with at, then calls start or stop, which
 * read it through fakeNow.
 */
#include "Classes/Foundation/Tools/StopWatch.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

StopWatch::Time g_now;

StopWatch::Time fakeNow() { return g_now; }

void at(int64_t seconds, int64_t microseconds) { g_now = StopWatch::Time{seconds, microseconds}; }

TEST(StopWatch, IntervalsAccumulateUntilReset) {
    StopWatch watch(&fakeNow);
    EXPECT_EQ(watch.getutime(), 0);

    at(10, 900000);
    watch.start();
    at(11, 100000); // across a second: 200 ms
    watch.stop();
    at(20, 0);
    watch.start();
    at(20, 1500);
    watch.stop();
    // 10.9 s to 11.1 s is 200000 and 20 s to 20.0015 s is 1500, together 201500; the pause between
    // them is not counted. Milliseconds are cut, not rounded: 201.5 gives 201.
    EXPECT_EQ(watch.getutime(), 201500);
    EXPECT_EQ(watch.getmtime(), 201);

    watch.reset();
    EXPECT_EQ(watch.getutime(), 0);
    EXPECT_EQ(watch.getmtime(), 0);
}

TEST(StopWatch, AnIntervalBeyondTheIntRangeOfMicrosecondsStillCountsInFull) {
    StopWatch watch(&fakeNow);
    at(100, 0);
    watch.start();
    at(3100, 0); // 3000 s
    watch.stop();
    EXPECT_EQ(watch.getmtime(), 3000000);
    // 3000 s is 3000000000 microseconds, above INT_MAX (2147483647), so the getter stops at that
    // limit while the milliseconds stay exact.
    EXPECT_EQ(watch.getutime(), INT_MAX);
}

TEST(StopWatch, TheRealClockNeverRunsBackwards) {
    StopWatch watch;
    watch.start();
    watch.stop();
    EXPECT_GE(watch.getutime(), 0);
}

} // namespace
