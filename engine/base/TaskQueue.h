#pragma once
// A queue of work for the main thread. Any thread may post; the director runs
// everything posted so far at the start of each frame, in posting order. Work
// posted while the queue runs waits for the next frame.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class TaskQueue {
public:
    using Task = std::function<void()>;

    void post(Task task);
    // Runs the tasks posted before this call; returns how many ran.
    size_t runPending();
    size_t pendingCount() const;
    void clear();
    // Blocks until something is pending or `timeout` has passed; true when
    // something is pending. For tests and hosts waiting on worker threads
    // instead of spinning.
    bool waitForTasks(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable posted_;
    std::vector<Task> tasks_;
};

} // namespace engine
