/*
 * Checks that waiting on the queue times out while it is empty, wakes for a post from another
 * thread, and leaves running the task to runPending.
 */
#include "engine/base/TaskQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(TaskQueue, WaitReturnsOnceAnotherThreadPostsAndTimesOutOtherwise) {
    engine::TaskQueue q;
    EXPECT_FALSE(q.waitForTasks(1ms));
    bool ran = false;
    std::thread worker([&] { q.post([&] { ran = true; }); });
    EXPECT_TRUE(q.waitForTasks(10s));
    worker.join();
    q.runPending();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(q.waitForTasks(0ms));
}

} // namespace
