#pragma once
// Elapsed time in microseconds over any number of start-stop intervals.
//
//   StopWatch watch;
//   watch.start(); loadTables(); watch.stop();
//   engine::log("tables: %lld ms", static_cast<long long>(watch.getmtime()));
//
// The clock is monotonic, so a change of the device's clock during an
// interval does not distort it; intervals are summed in 64 bits. A plain
// value; tests hand it their own clock.

#include <cstdint>

class StopWatch {
public:
    struct Time {
        int64_t seconds = 0;
        int64_t microseconds = 0;
    };
    using Clock = Time (*)();

    static Time now();

    explicit StopWatch(Clock clock = &StopWatch::now) : clock_(clock) {}

    void start();
    // Adds the interval since start() to the total.
    void stop();
    void reset() { total_ = 0; }
    // The total in microseconds; a total beyond the int range reads as its
    // largest value.
    int getutime() const;
    // The total in milliseconds.
    int64_t getmtime() const { return total_ / 1000; }

private:
    Clock clock_;
    Time start_;
    Time stop_;
    int64_t total_ = 0;
};
