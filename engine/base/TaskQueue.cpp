#include "engine/base/TaskQueue.h"

namespace engine {

void TaskQueue::post(Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t TaskQueue::runPending() {
    std::vector<Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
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
