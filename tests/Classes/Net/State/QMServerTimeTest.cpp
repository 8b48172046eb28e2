// Spans between server times: any int32 timestamp a reply may carry, far past
// and far future included, gives a span that neither overflows nor shows a
// negative or absurd countdown.

#include "Classes/Net/State/QMServerTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int64_t kNow = 1700000000;
// The limit holds in both directions: a longer span comes out as plus or minus this value, which
// has to fit in an int.
constexpr int64_t kFar = QMServerTime::kMaxSpan;
constexpr int kHour = 3600;

TEST(QMServerTimeTest, SpansAreTakenInSixtyFourBitsAndClamped) {
    struct Case {
        const char* name;
        int64_t from;
        int64_t to;
        int between;
        int countdown; // to `to` at `from`, over a one-hour period
    };
    // From -2000000000 to 1700000000 is 3700000000 seconds, more than an int32 holds, so the
    // difference has to be taken in 64 bits before it is cut to kMaxSpan.
    const Case cases[] = {
        {"an ordinary wait", kNow, kNow + 100, 100, 100},
        {"due now", kNow, kNow, 0, 0},
        {"overdue", kNow, kNow - 100, -100, 0},
        {"a deadline beyond its period", kNow, kNow + 2 * kHour, 2 * kHour, kHour},
        {"a server time far in the past", -2000000000, kNow, static_cast<int>(kFar), kHour},
        {"a deadline far in the past", kNow, -2000000000, static_cast<int>(-kFar), 0},
        {"the whole int32 range", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
         static_cast<int>(kFar), kHour},
        {"the whole int64 range", std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
         static_cast<int>(-kFar), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QMServerTime::secondsBetween(c.from, c.to), c.between);
        EXPECT_EQ(QMServerTime::countdown(c.from, c.to, kHour), c.countdown);
        // Clamping a finished span must agree with countdown(), which starts from the two times.
        EXPECT_EQ(QMServerTime::clampCountdown(QMServerTime::secondsBetween(c.from, c.to), kHour), c.countdown);
    }
}

TEST(QMServerTimeTest, ACountdownWithoutAUsablePeriodStopsAtTheLongestSpan) {
    // A negative period and one above kMaxSpan set no tighter limit: the span of 4000000000 stops
    // at kMaxSpan, while a wait of 5 seconds stays 5. A period of 0, by contrast, is taken at its
    // word.
    for (int64_t longest : {int64_t{-1}, kFar + 1, std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(longest);
        EXPECT_EQ(QMServerTime::countdown(-2000000000, 2000000000, longest), static_cast<int>(kFar));
        EXPECT_EQ(QMServerTime::countdown(kNow, kNow + 5, longest), 5);
    }
    EXPECT_EQ(QMServerTime::countdown(kNow, kNow + 5, 0), 0) << "a period of nothing shows nothing";
}

} // namespace
