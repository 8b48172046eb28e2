/*
 * Sums start-stop intervals read from a replaceable clock and reports the total within the int
 * range.
 */
#include "Classes/Foundation/Tools/StopWatch.h"

#include <chrono>
#include <limits>

StopWatch::Time StopWatch::now() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    return Time{us / 1000000, us % 1000000};
}

void StopWatch::start() { start_ = clock_(); }

void StopWatch::stop() {
    stop_ = clock_();
    // A negative microsecond difference corrects itself: 1 s 900000 to 2 s 100000 gives 1000000 -
    // 800000 = 200000.
    total_ += (stop_.seconds - start_.seconds) * 1000000 + (stop_.microseconds - start_.microseconds);
}

int StopWatch::getutime() const {
    constexpr int64_t largest = std::numeric_limits<int>::max();
    constexpr int64_t smallest = std::numeric_limits<int>::min();
    return static_cast<int>(total_ > largest ? largest : total_ < smallest ? smallest : total_);
}
