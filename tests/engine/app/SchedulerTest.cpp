/*
 * Drives a scheduler by hand with chosen time steps and records which callbacks run, in which
 * order and with what dt. A frame goes through the per-frame updates by priority and then through
 * the keyed timers; both kinds belong to a target address, by which they are paused, resumed or
 * dropped. Several tests change the schedule from inside a running callback, or destroy a target
 * there, to pin down what takes effect at once and what waits for the next frame. Each test has
 * its own Scheduler, so no schedule carries over.
 */
#include "engine/app/Scheduler.h"

#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Scheduler;

// Sixty of these steps count as one second: the one_second case expects its runs on frames 60 and
// 120.
constexpr float kStep = 0.016666668f;

// Targets are plain identities here; a few tests use Refs.
int targetA, targetB, targetC;

struct OrderCase {
    const char* name;
    std::vector<std::pair<const void*, int>> schedules; // target, priority, in scheduling order
    std::string expected;
};

class SchedulerOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SchedulerOrderTest, UpdatesRunByPriorityThenOrderOfScheduling) {
    Scheduler s;
    std::string calls;
    for (auto [target, priority] : GetParam().schedules) {
        // Anything but the first two targets is labelled 'c', so a case with a fourth target could
        // not be told apart.
        char label = target == &targetA ? 'a' : target == &targetB ? 'b' : 'c';
        s.scheduleUpdate([&calls, label](float) { calls += label; }, target, priority, false);
    }
    s.update(kStep);
    EXPECT_EQ(calls, GetParam().expected);
}

// In "mixed", targetB goes first with 0, then targetA and targetC share priority 1 and keep their
// scheduling order, which gives "bac".
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerOrderTest,
    ::testing::Values(
        OrderCase{"equal_priorities_keep_scheduling_order", {{&targetC, 0}, {&targetA, 0}, {&targetB, 0}}, "cab"},
        OrderCase{"lower_priority_first", {{&targetA, 5}, {&targetB, -1}, {&targetC, 0}}, "bca"},
        OrderCase{"mixed", {{&targetA, 1}, {&targetB, 0}, {&targetC, 1}}, "bac"}),
    [](const auto& info) { return std::string(info.param.name); });

// The timer is scheduled first and the update has the later priority 10, yet the update still
// wins: priorities order updates among themselves, not against timers.
TEST(Scheduler, UpdatesRunBeforeTimers) {
    Scheduler s;
    std::string calls;
    s.schedule([&](float) { calls += 't'; }, &targetA, 0.0f, false, "timer");
    s.scheduleUpdate([&](float) { calls += 'u'; }, &targetB, 10, false);
    s.update(kStep);
    EXPECT_EQ(calls, "ut");
}

TEST(Scheduler, WhatIsScheduledDuringAFrameRunsFromTheNext) {
    Scheduler s;
    int timerRuns = 0, updateRuns = 0;
    s.scheduleUpdate(
        [&](float) {
            // Timers run after updates, so without the deferral this one would already run in the
            // first frame. The second frame makes the same two calls again, and the counts of 1
            // show that this adds no extra run.
            s.schedule([&](float) { ++timerRuns; }, &targetB, 0.0f, false, "late");
            s.scheduleUpdate([&](float) { ++updateRuns; }, &targetC, -100, false);
        },
        &targetA, 0, false);
    s.update(kStep);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(updateRuns, 0);
    s.update(kStep);
    EXPECT_EQ(timerRuns, 1);
    EXPECT_EQ(updateRuns, 1);
}

TEST(Scheduler, WhatIsUnscheduledDuringAFrameStopsAtOnce) {
    Scheduler s;
    std::string calls;
    // Priority 0 puts this callback ahead of targetB's update and of all timers, so both are
    // removed in the very frame in which they were due.
    s.scheduleUpdate(
        [&](float) {
            calls += 'a';
            s.unscheduleUpdate(&targetB);
            s.unschedule("later", &targetC);
        },
        &targetA, 0, false);
    s.scheduleUpdate([&](float) { calls += 'b'; }, &targetB, 1, false);
    s.schedule([&](float) { calls += 'c'; }, &targetC, 0.0f, false, "later");
    s.update(kStep);
    s.update(kStep);
    EXPECT_EQ(calls, "aa");
}

TEST(Scheduler, ACallbackMayUnscheduleItselfAndItsCapturesSurviveTheCall) {
    Scheduler s;
    std::vector<int> seen;
    auto payload = std::make_shared<std::vector<int>>(3, 7);
    s.schedule(
        [&, payload](float) {
            s.unscheduleAllForTarget(&targetA);
            seen = *payload; // the lambda's copy must still be alive here
        },
        &targetA, 0.0f, false, "self");
    // From here on the scheduled callback alone keeps the vector alive. If unscheduling destroyed
    // the callback while it was still running, the read of *payload would touch freed memory.
    payload.reset();
    s.update(kStep);
    s.update(kStep);
    EXPECT_EQ(seen, (std::vector<int>{7, 7, 7}));
    EXPECT_FALSE(s.isScheduled("self", &targetA));
}

struct TimerCase {
    const char* name;
    float interval;
    // Counts the runs after the first, so 0 means one run and 2 means three.
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> expectedFrames; // 1-based frames on which the timer ran
};

class SchedulerTimerTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(SchedulerTimerTest, RunsOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    Scheduler s;
    std::vector<int> ran;
    int frame = 0;
    s.schedule([&](float) { ran.push_back(frame); }, &targetA, c.interval, c.repeat, c.delay, false, "t");
    // Assigns the variable the callback captured by reference; declaring a new one in the loop
    // would leave the callback recording 0.
    for (frame = 1; frame <= c.frames; ++frame) s.update(kStep);
    EXPECT_EQ(ran, c.expectedFrames);
}

// An interval of 0 runs on each frame. A delay sets the first run and the interval the ones after
// it: with a delay of 3 steps, an interval of 5 and one repeat, the runs fall on frames 3 and 3 +
// 5 = 8. The 0.5 second delay is 30 steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTimerTest,
    ::testing::Values(TimerCase{"every_frame", 0.0f, Scheduler::kRepeatForever, 0.0f, 3, {1, 2, 3}},
                      TimerCase{"one_step_interval", kStep, Scheduler::kRepeatForever, 0.0f, 3, {1, 2, 3}},
                      TimerCase{"ten_frames", 10 * kStep, Scheduler::kRepeatForever, 0.0f, 31, {10, 20, 30}},
                      TimerCase{"one_second", 1.0f, Scheduler::kRepeatForever, 0.0f, 120, {60, 120}},
                      TimerCase{"repeat_two_means_three_runs", 0.0f, 2, 0.0f, 6, {1, 2, 3}},
                      TimerCase{"once_with_delay", 0.0f, 0, 0.5f, 40, {30}},
                      TimerCase{"delay_then_interval", 5 * kStep, 1, 3 * kStep, 20, {3, 8}},
                      TimerCase{"once_without_delay_runs_next_frame", 0.0f, 0, 0.0f, 3, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, AFrameLongerThanTheIntervalRunsTheTimerOnceWithAllTheTime) {
    Scheduler s;
    std::vector<float> dts;
    s.schedule([&](float dt) { dts.push_back(dt); }, &targetA, 1.0f, false, "t");
    s.update(0.5f);
    s.update(3.25f); // a stall worth three intervals and more
    EXPECT_EQ(dts.size(), 1u);
    EXPECT_FLOAT_EQ(dts[0], 3.75f);
    s.update(0.75f); // the overrun is not carried: a full interval is due again
    EXPECT_EQ(dts.size(), 1u);
    s.update(0.25f);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_FLOAT_EQ(dts[1], 1.0f);
}

// Timers are identified by key and target together. The second call changes the interval to two
// steps but leaves the first callback in place, so '1' runs on frames 2 and 4 and '2' does not
// run.
TEST(Scheduler, SchedulingAKeyAgainUpdatesItsIntervalAndKeepsOneTimer) {
    Scheduler s;
    std::string calls;
    s.schedule([&](float) { calls += '1'; }, &targetA, 10 * kStep, false, "k");
    s.schedule([&](float) { calls += '2'; }, &targetA, 2 * kStep, false, "k");
    s.schedule([&](float) { calls += 'b'; }, &targetB, 2 * kStep, false, "k"); // same key, other target
    for (int i = 0; i < 4; ++i) s.update(kStep);
    EXPECT_EQ(calls, "1b1b");
}

// As with timers, the first callback stays: 'x' is not called, while 'a' moves behind 'b' with its
// new priority 5.
TEST(Scheduler, SchedulingAnUpdateAgainChangesItsPriority) {
    Scheduler s;
    std::string calls;
    s.scheduleUpdate([&](float) { calls += 'a'; }, &targetA, 0, false);
    s.scheduleUpdate([&](float) { calls += 'b'; }, &targetB, 0, false);
    s.scheduleUpdate([&](float) { calls += 'x'; }, &targetA, 5, false);
    s.update(kStep);
    EXPECT_EQ(calls, "ba");
}

// The timer has gathered one step before the pause and needs two more after it, so it fires with a
// dt of three steps and the ten paused frames count for nothing. The update runs once before and
// twice after, which makes 3.
TEST(Scheduler, PausedTargetsHoldTheirTimeAndResumeWhereTheyWere) {
    Scheduler s;
    int updates = 0, otherUpdates = 0;
    std::vector<float> fired;
    s.scheduleUpdate([&](float) { ++updates; }, &targetA, 0, false);
    s.schedule([&](float dt) { fired.push_back(dt); }, &targetA, 3 * kStep, false, "t");
    s.scheduleUpdate([&](float) { ++otherUpdates; }, &targetB, 0, false);
    s.update(kStep);
    s.pauseTarget(&targetA);
    for (int i = 0; i < 10; ++i) s.update(kStep);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(otherUpdates, 11);
    s.resumeTarget(&targetA);
    s.update(kStep);
    s.update(kStep);
    EXPECT_EQ(updates, 3);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_FLOAT_EQ(fired[0], 3 * kStep);
}

// The pause belongs to the target rather than to single entries, so it also holds an update
// scheduled after it.
TEST(Scheduler, ScheduledPausedStaysPausedUntilResumed) {
    Scheduler s;
    int runs = 0;
    s.scheduleOnce([&](float) { ++runs; }, &targetA, 0.0f, "once");
    s.pauseTarget(&targetA);
    s.scheduleUpdate([&](float) { ++runs; }, &targetA, 0, false); // false keeps the pause
    s.update(kStep);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(s.isTargetPaused(&targetA));
}

// Timers gather scaled time too: at scale 3, an interval of six steps is reached every second
// frame.
TEST(Scheduler, TimeScaleMultipliesEveryDt) {
    Scheduler s;
    s.setTimeScale(3.0f);
    float updateDt = 0;
    std::vector<int> timerFrames;
    int frame = 0;
    s.scheduleUpdate([&](float dt) { updateDt = dt; }, &targetA, 0, false);
    s.schedule([&](float) { timerFrames.push_back(frame); }, &targetB, 6 * kStep, false, "t");
    for (frame = 1; frame <= 4; ++frame) s.update(kStep);
    EXPECT_FLOAT_EQ(updateDt, 3 * kStep);
    EXPECT_EQ(timerFrames, (std::vector<int>{2, 4}));
    // A negative scale acts as 0. The update is still called, which is how updateDt changes from
    // three steps to 0.
    s.setTimeScale(-2.0f); // time never runs back
    s.update(kStep);
    EXPECT_EQ(updateDt, 0.0f);
}

// Timers have no priority to protect them, so unscheduleAll drops the one on targetC along with
// the ordinary update.
TEST(Scheduler, UnscheduleAllSparesTheSystemPriority) {
    Scheduler s;
    int system = 0, game = 0;
    s.scheduleUpdate([&](float) { ++system; }, &targetA, Scheduler::kPrioritySystem, false);
    s.scheduleUpdate([&](float) { ++game; }, &targetB, 0, false);
    s.schedule([&](float) { ++game; }, &targetC, 0.0f, false, "t");
    s.unscheduleAll();
    s.update(kStep);
    EXPECT_EQ(system, 1);
    EXPECT_EQ(game, 0);
}

// The flag lives in the test, not in the object, so it can still be read after the object is gone.
class Owned : public engine::Ref {
public:
    explicit Owned(bool* alive) : alive_(alive) { *alive_ = true; }
    ~Owned() override { *alive_ = false; }
    bool* alive_;
};

TEST(Scheduler, ARefTargetReleasedInItsOwnCallbackLivesUntilTheCallReturns) {
    Scheduler s;
    bool alive = false;
    bool aliveAfterRelease = false;
    auto* owner = new Owned(&alive);
    s.schedule(
        [&, owner](float) {
            s.forgetTarget(owner);
            // Gives up the reference that came with new. The lambda holds only a raw pointer, so a
            // true flag on the next line shows that the scheduler holds a reference for the length
            // of the call.
            owner->release();
            aliveAfterRelease = alive;
        },
        owner, 0.0f, false, "t");
    s.update(kStep);
    EXPECT_TRUE(aliveAfterRelease);
    EXPECT_FALSE(alive);
}

TEST(Scheduler, UnschedulingACallbackThatOwnsABusyTargetIsSafe) {
    Scheduler s;
    bool alive = false;
    // The owned object unschedules itself from its destructor, while the
    // scheduler is dropping the callback that held it.
    struct SelfForgetting : Owned {
        SelfForgetting(bool* alive, Scheduler* s) : Owned(alive), s_(s) {}
        // Calls back into the scheduler while unschedule is still at work on it, so the scheduler
        // must have its lists in order before it lets a callback go.
        ~SelfForgetting() override { s_->forgetTarget(this); }
        Scheduler* s_;
    };
    auto* owned = new SelfForgetting(&alive, &s);
    s.schedule([](float) {}, owned, 0.0f, false, "own");
    s.scheduleUpdate([](float) {}, owned, 0, false);
    engine::RefPtr<Owned> hold = engine::RefPtr<Owned>::adopt(owned);
    s.schedule([hold](float) {}, &targetA, 0.0f, false, "holder");
    // Leaves the "holder" callback as the only owner. The two entries scheduled for the object do
    // not keep it alive, which is why dropping "holder" destroys it.
    hold = nullptr;
    s.update(kStep);
    s.unschedule("holder", &targetA);
    EXPECT_FALSE(alive);
    // The object is gone by now, and its address serves only as a key. The update that follows
    // must not find a leftover entry for it.
    EXPECT_FALSE(s.isUpdateScheduled(owned));
    s.update(kStep);
}

// An empty callback or a null target leaves nothing registered, so no later frame can try to call
// it.
TEST(Scheduler, BadArgumentsAreRefusedWithALog) {
    Scheduler s;
    s.schedule(Scheduler::Callback{}, &targetA, 0.0f, false, "empty");
    s.scheduleUpdate([](float) {}, static_cast<const void*>(nullptr), 0, false);
    EXPECT_FALSE(s.isScheduled("empty", &targetA));
    EXPECT_FALSE(s.isUpdateScheduled(nullptr));
}

} // namespace
