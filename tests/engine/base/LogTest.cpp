/*
 * Checks that log lines reach the captures alive at that moment, and that a task queue runs its
 * work in posting order. Captures register on construction and stop on destruction, so their scope
 * decides what they see. Tasks run only inside runPending, on the thread that calls it.
 */
#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Log, CaptureSeesFormattedLinesOfEveryLevel) {
    engine::LogCapture capture;
    engine::log("can not create directory %s", "a/b");
    engine::logError("code %d", -1);
    engine::logDebug("quiet %s", "line");
    EXPECT_TRUE(capture.contains("can not create directory a/b"));
    EXPECT_TRUE(capture.contains("code -1"));
    EXPECT_TRUE(capture.contains("quiet line"));
    EXPECT_EQ(capture.lines().size(), 3u);
}

TEST(Log, NestedCapturesBothSeeLinesAndStopWhenGone) {
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        engine::log("one");
        EXPECT_EQ(inner.count("one"), 1u);
    }
    engine::log("two");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"one", "two"}));
}

// Output formatted into a fixed-size buffer would fail here once a line outgrew it.
TEST(Log, LongLinesAreNotCut) {
    engine::LogCapture capture;
    std::string big(5000, 'x');
    engine::log("%s", big.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].size(), 5000u);
}

TEST(TaskQueue, RunsInPostingOrderAndDefersWhatIsPostedWhileRunning) {
    engine::TaskQueue q;
    std::vector<int> order;
    q.post([&] { order.push_back(1); });
    q.post([&] {
        order.push_back(2);
        q.post([&] { order.push_back(3); });
    });
    // Counts only the tasks waiting when the call began. Running the newly posted one as well
    // would let a task that reposts itself keep the call from ever returning.
    EXPECT_EQ(q.runPending(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(q.runPending(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(TaskQueue, AcceptsPostsFromOtherThreads) {
    engine::TaskQueue q;
    int sum = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&q, &sum] {
            for (int i = 0; i < 100; ++i) q.post([&sum] { ++sum; });
        });
    }
    // Joining first makes sure that all 400 posts are in. The plain int needs no lock, since the
    // increments happen only in runPending below.
    for (auto& t : threads) t.join();
    q.runPending();
    EXPECT_EQ(sum, 400);
}

} // namespace
