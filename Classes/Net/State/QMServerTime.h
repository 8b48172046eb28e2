#pragma once
// Spans between two server times (seconds since the epoch, as replies carry
// them). Any int32 timestamp may arrive, one far in the past or the future
// included, so a span is taken in 64 bits and clamped before a screen counts
// with it or shows it: it never overflows and a countdown never shows a
// negative or absurd time.
//
//   const int left = QMServerTime::countdown(PlayerNetDataHelper::nowTime(), created + timeOut, timeOut);
//
// Holds nothing; main thread or any.

#include <cstdint>

class QMServerTime {
public:
    // The longest span anything shows: about ten years. A difference beyond
    // it is a wrong clock, not a wait.
    static constexpr int64_t kMaxSpan = 10LL * 365 * 86400;

    // Seconds from `from` to `to`, within [-kMaxSpan, kMaxSpan].
    static int secondsBetween(int64_t from, int64_t to);
    // What a countdown to `end` shows at `now`: the seconds left, within
    // [0, longest], where longest is the countdown's whole period (a deadline
    // further away than that comes from a wrong clock). A longest outside
    // [0, kMaxSpan] counts as kMaxSpan.
    static int countdown(int64_t now, int64_t end, int64_t longest = kMaxSpan);
    // The same for a span already taken (secondsBetween), which a screen
    // also compares with 0 to see the wait is over.
    static int clampCountdown(int64_t secondsLeft, int64_t longest = kMaxSpan);
};
