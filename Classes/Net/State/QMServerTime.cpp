/*
 * Turns two timestamps into a bounded int span; countdown feeds the result of secondsBetween into
 * clampCountdown.
 */
#include "Classes/Net/State/QMServerTime.h"

#include <algorithm>

int QMServerTime::secondsBetween(int64_t from, int64_t to) {
    int64_t span = 0;
    // On overflow span holds the wrapped difference, whose sign is wrong, so the order of the
    // inputs picks the bound.
    if (__builtin_sub_overflow(to, from, &span)) span = to > from ? kMaxSpan : -kMaxSpan;
    return static_cast<int>(std::clamp(span, -kMaxSpan, kMaxSpan));
}

// With now 1000, end 1600 and longest 300 the span of 600 shows as 300; an end of 900 gives -100
// and shows 0.
int QMServerTime::countdown(int64_t now, int64_t end, int64_t longest) {
    return clampCountdown(secondsBetween(now, end), longest);
}

int QMServerTime::clampCountdown(int64_t secondsLeft, int64_t longest) {
    const int64_t cap = longest >= 0 && longest <= kMaxSpan ? longest : kMaxSpan;
    return static_cast<int>(std::clamp<int64_t>(secondsLeft, 0, cap));
}
