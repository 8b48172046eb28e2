/*
 * Lets threads post tasks that run later on whichever thread calls runPending().
 */
#include "engine/base/TaskQueue.h"

namespace engine {

void TaskQueue::post(Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    // Notifies after unlocking, so a woken waiter need not block on the mutex.
    posted_.notify_all();
}

bool TaskQueue::waitForTasks(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return posted_.wait_for(lock, timeout, [this] { return !tasks_.empty(); });
}

size_t TaskQueue::runPending() {
    std::vector<Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Tasks run without the lock, so they may post() themselves; what they add waits for the
        // next call.
        batch.swap(tasks_);
    }
    for (auto& t : batch) {
        if (t) t();
    }
    return batch.size();
}

size_t TaskQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

void TaskQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.clear();
}

} // namespace engine
