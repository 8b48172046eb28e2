#pragma once
// The server's one sequence of random draws (rewards, shop stock, equipment uids), shared by every
// request. Requests of different players run at the same time, so each draw is taken under a lock; with
// a fixed seed, requests that come one after another draw the same numbers run after run.

#include <cstdint>
#include <mutex>
#include <random>

namespace devserver {

class ServerRandom {
public:
    using result_type = std::mt19937_64::result_type;

    explicit ServerRandom(uint64_t seed) : engine_(seed) {}

    static constexpr result_type min() { return std::mt19937_64::min(); }
    static constexpr result_type max() { return std::mt19937_64::max(); }

    result_type operator()() {
        std::lock_guard lock(mutex_);
        return engine_();
    }

private:
    std::mutex mutex_;
    std::mt19937_64 engine_;
};

} // namespace devserver
