#pragma once
// A queue of work for the main thread. Any thread may post; the director runs
// everything posted so far at the start of each frame, in posting order. Work
// posted while the queue runs waits for the next frame.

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

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

} // namespace engine
