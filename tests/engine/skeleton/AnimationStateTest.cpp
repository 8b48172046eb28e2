/*
 * Plays short animations on an AnimationState and checks which notifications come, in what order
 * and at what track time. makeData() builds the skeleton and its animations, and a Recorder turns
 * each notification into a line of text. Setting or queuing an animation announces no start;
 * update() does that, then delivers the events it passes and finishes or replaces the entry.
 * apply() carries the tracks' current values over to a Skeleton. One test leaves animation aside
 * and compares bone world poses exactly.
 */
#include "engine/base/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keys and events belong to the animation named last before them. loop has an event at each end,
// so its seam shows lost or doubled events. atk turns b_fire by 90 degrees in a second, and idle
// fades body from 1 to 0 over two.
engine::SkeletonDataPtr makeData() {
    return engine::SkeletonBuilder("test")
        .bone("root")
        .bone("b_fire", "root", 10, 0)
        .slot("body", "root")
        .event("e_atk", 3)
        .event("e_end")
        .event("e_start")
        .animation("atk", 1.0f)
        .eventAt(0.25f, "e_atk")
        .eventAt(0.5f, "e_atk")
        .rotate("b_fire", {{0.0f, 0.0f}, {1.0f, 90.0f}})
        .animation("loop", 0.5f)
        .eventAt(0.0f, "e_start")
        .eventAt(0.5f, "e_end")
        .animation("idle", 2.0f)
        .color("body", {{0.0f, {1, 1, 1, 1}}, {2.0f, {0, 0, 0, 0}}})
        .build();
}

// Records every notification as a short line.
struct Recorder {
    std::vector<std::string> lines;
    // The listeners capture this, so the recorder must stay where it is while the state can
    // notify. Event lines carry the track number, as in "e_atk@1"; the others carry the animation
    // name.
    void attach(engine::AnimationState& s) {
        s.setStartListener([this](engine::TrackEntry* e) { lines.push_back("start " + e->getAnimationName()); });
        s.setEndListener([this](engine::TrackEntry* e) { lines.push_back("end " + e->getAnimationName()); });
        s.setCompleteListener([this](engine::TrackEntry* e) { lines.push_back("complete " + e->getAnimationName()); });
        s.setEventListener([this](engine::TrackEntry* e, const engine::SkeletonEvent& ev) {
            lines.push_back(ev.name() + "@" + std::to_string(e->getTrackIndex()));
        });
    }
};

using Lines = std::vector<std::string>;

TEST(AnimationState, EventsFireOncePerLoopAcrossFrameBoundaries) {
    struct Case {
        const char* name;
        float step;
        int steps;
        Lines expected;
    };
    // A loop's first event fires as soon as its time is reached: 1.1 passes 0.5 and 1.0, and four
    // steps of 0.25 land exactly on 1.0, so both end with the third loop's e_start. 40 frames make
    // 0.67 s and reach the second loop.
    const Case cases[] = {
        {"frame steps, one loop and a bit",
         kFrame,
         40,
         {"start loop", "e_start@0", "e_end@0", "complete loop", "e_start@0"}},
        {"one step spans two loops",
         1.1f,
         1,
         {"start loop", "e_start@0", "e_end@0", "complete loop", "e_start@0", "e_end@0", "complete loop", "e_start@0"}},
        {"exact loop ends",
         0.25f,
         4,
         {"start loop", "e_start@0", "e_end@0", "complete loop", "e_start@0", "e_end@0", "complete loop", "e_start@0"}},
    };
    for (const Case& c : cases) {
        engine::AnimationState state(makeData());
        Recorder rec;
        rec.attach(state);
        state.setAnimation(0, "loop", true);
        for (int i = 0; i < c.steps; ++i) state.update(c.step);
        EXPECT_EQ(rec.lines, c.expected) << c.name;
    }
}

TEST(AnimationState, OnceAnimationCompletesOnceAndQueuedOneTakesOverWithLeftoverTime) {
    engine::AnimationState state(makeData());
    Recorder rec;
    rec.attach(state);
    state.setAnimation(0, "atk", false);
    // With a delay of 0 the queued entry waits for atk to end at 1.0 s. 59 frames come to about
    // 0.983 s, just short of it; of the next 0.1 s atk uses the first part and idle gets the rest.
    state.addAnimation(0, "idle", true, 0.0f);
    for (int i = 0; i < 59; ++i) state.update(kFrame);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "atk");
    state.update(0.1f); // passes 1.0 s by about 0.083 s
    ASSERT_NE(state.getCurrent(0), nullptr);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "idle");
    EXPECT_NEAR(state.getCurrent(0)->getTrackTime(), 59 * kFrame + 0.1f - 1.0f, 1e-4);
    EXPECT_EQ(rec.lines, (Lines{"start atk", "e_atk@0", "e_atk@0", "complete atk", "end atk", "start idle"}));
}

TEST(AnimationState, OnceAnimationHoldsItsEndWithoutMoreCompletes) {
    engine::AnimationState state(makeData());
    Recorder rec;
    rec.attach(state);
    // Nothing is queued, so the entry stays on the track after its end and e can still be read.
    // Its animation time stops at 1.0 although 3.0 s pass.
    engine::TrackEntry* e = state.setAnimation(0, "atk", false);
    state.update(1.5f);
    state.update(1.5f);
    EXPECT_EQ(std::count(rec.lines.begin(), rec.lines.end(), "complete atk"), 1);
    EXPECT_FLOAT_EQ(e->getAnimationTime(), 1.0f);
    EXPECT_TRUE(e->isComplete());
}

TEST(AnimationState, DelaysAndTimeScales) {
    engine::AnimationState state(makeData());
    Recorder rec;
    rec.attach(state);
    state.addAnimation(1, "atk", false, 0.5f); // an empty track waits for the delay
    state.update(0.4f);
    EXPECT_TRUE(rec.lines.empty());
    state.update(0.2f);
    EXPECT_EQ(rec.lines, (Lines{"start atk"}));
    EXPECT_NEAR(state.getCurrent(1)->getTrackTime(), 0.1f, 1e-5);

    state.setTimeScale(2.0f);
    state.getCurrent(1)->setTimeScale(0.5f);
    // Adds 0.2 * 2.0 * 0.5 = 0.2 to the 0.1 already played, which passes the event at 0.25.
    state.update(0.2f);
    EXPECT_NEAR(state.getCurrent(1)->getTrackTime(), 0.3f, 1e-5) << "state and entry scales multiply";
    EXPECT_EQ(rec.lines.back(), "e_atk@1");

    state.setTimeScale(0.0f);
    state.update(10.0f);
    EXPECT_NEAR(state.getCurrent(1)->getTrackTime(), 0.3f, 1e-5) << "time scale 0 stands still";
}

TEST(AnimationState, QueuedAfterALoopStartsAtTheEndOfThePlayingLoop) {
    engine::AnimationState state(makeData());
    state.setAnimation(0, "loop", true);
    state.update(0.7f); // in the second loop
    // On a looping entry a delay of 0 means the end of the loop now playing: from 0.7 that is 1.0,
    // so 0.9 is still too early.
    state.addAnimation(0, "atk", false, 0.0f);
    state.update(0.2f);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "loop");
    state.update(0.2f); // 1.1 s: the second loop ended at 1.0
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "atk");
    EXPECT_NEAR(state.getCurrent(0)->getTrackTime(), 0.1f, 1e-5);
}

TEST(AnimationState, TracksRunSideBySideAndTheHigherOneIsAppliedLast) {
    auto data = makeData();
    engine::AnimationState state(data);
    engine::Skeleton skeleton(data);
    state.setAnimation(0, "atk", true);
    state.setAnimation(1, "idle", true);
    state.update(0.5f);
    state.apply(skeleton);
    // At 0.5 s atk is halfway to 90 degrees and idle has lost a quarter of its colour. b_fire lies
    // at (10, 0) under an unturned root, and its own turn does not move it.
    EXPECT_NEAR(skeleton.findBone("b_fire")->rotation, 45.0f, 1e-4);
    EXPECT_NEAR(skeleton.findBone("b_fire")->worldY, 0.0f, 1e-4);
    EXPECT_NEAR(skeleton.findSlot("body")->color.r, 0.75f, 1e-5);

    // apply() has to put the bone back to its set-up pose; otherwise the 45 degrees from the last
    // call would stay.
    state.clearTrack(0);
    state.apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.findBone("b_fire")->rotation, 0.0f) << "a cleared track leaves the set-up pose";
}

// However many tracks play, one update advances each of them once, lowest track first.
TEST(AnimationState, AnUpdateAdvancesEveryTrackInTrackOrder) {
    for (int tracks : {1, 2, 8, 9, 13}) {
        engine::AnimationState state(makeData());
        Recorder rec;
        rec.attach(state);
        Lines expected;
        for (int t = 0; t < tracks; ++t) {
            // Steps of 5 reach every track once as long as the count is not a multiple of 5: 8
            // tracks give 0, 5, 2, 7, 4, 1, 6, 3. A count of 5 or 10 would leave tracks empty.
            state.setAnimation((t * 5) % tracks, "loop", true); // set in a scrambled order
            expected.push_back("start loop");
            expected.push_back("e_start@" + std::to_string(t));
        }
        state.update(kFrame);
        EXPECT_EQ(rec.lines, expected) << tracks << " tracks";
        for (int t = 0; t < tracks; ++t) {
            ASSERT_NE(state.getCurrent(t), nullptr);
            EXPECT_FLOAT_EQ(state.getCurrent(t)->getTrackTime(), kFrame) << "track " << t << " of " << tracks;
        }
    }
}

// A bone's world pose under a turned or unturned parent, signed zero included: the same bits as the
// rotation's own cosine and sine give.
TEST(Skeleton, BoneWorldPosesTurnByTheirParentsRotation) {
    for (float degrees : {0.0f, -0.0f, 30.0f, -90.0f, 180.0f}) {
        auto data = engine::SkeletonBuilder("pose")
                        .bone("root", "", 0, 0, degrees, 2, 3)
                        .bone("tip", "root", 10, 4)
                        .build();
        engine::Skeleton skeleton(data);
        skeleton.updateWorldTransform();
        // The comparison below is exact, so a change to the float type or the order of operations
        // here can break it.
        const float r = degrees * 3.14159265358979323846f / 180.0f;
        const float cosR = std::cos(r), sinR = std::sin(r);
        const engine::Bone& root = *skeleton.findBone("root");
        const engine::Bone& tip = *skeleton.findBone("tip");
        const float expected[] = {cosR * 2, -sinR * 3, sinR * 2, cosR * 3};
        const float got[] = {root.a, root.b, root.c, root.d};
        for (int i = 0; i < 4; ++i) {
            // 0.0 and -0.0 compare equal, so the sign bit needs its own check: entry 1 is -0.0 at
            // 0 degrees and 0.0 at -0.0 degrees.
            EXPECT_EQ(std::signbit(got[i]), std::signbit(expected[i])) << degrees << " degrees, entry " << i;
            EXPECT_EQ(got[i], expected[i]) << degrees << " degrees, entry " << i;
        }
        // The root sits at the origin, so no offset is added: at 0 degrees the tip lands at (2 *
        // 10, 3 * 4) = (20, 12).
        EXPECT_EQ(tip.worldX, expected[0] * 10 + expected[1] * 4) << degrees;
        EXPECT_EQ(tip.worldY, expected[2] * 10 + expected[3] * 4) << degrees;
    }
}

TEST(AnimationState, MissingAnimationCompletesAtOnceAndMakesWay) {
    engine::AnimationState state(makeData());
    Recorder rec;
    rec.attach(state);
    engine::LogCapture log;
    // An unknown name still gets an entry with start, complete and end, but no playing time, so
    // idle follows within the same update. The log line is written before any update.
    state.setAnimation(0, "birth", false);
    state.addAnimation(0, "idle", true, 0.0f);
    EXPECT_TRUE(log.contains("no animation \"birth\""));
    state.update(kFrame);
    EXPECT_EQ(rec.lines, (Lines{"start birth", "complete birth", "end birth", "start idle"}));
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "idle");

    engine::AnimationState alone(makeData());
    alone.setAnimation(0, "nothing", true);
    alone.update(kFrame);
    EXPECT_EQ(alone.getCurrent(0), nullptr) << "even a looping missing animation ends";
}

TEST(AnimationState, ListenersMayReplaceAndClearDuringDelivery) {
    engine::AnimationState state(makeData());
    Recorder rec;
    rec.attach(state);
    engine::TrackEntry* atk = state.setAnimation(0, "atk", false);
    int ownCompletes = 0;
    atk->setCompleteListener([&](engine::TrackEntry*) {
        ++ownCompletes;
        // Replaces the entry whose listener is running, so atk has to last until its delivery is
        // over. The state's own listeners are called as well and still record the complete and
        // then the end.
        state.setAnimation(0, "loop", true); // the typical "then go back to idle"
    });
    atk->setEventListener([&](engine::TrackEntry*, const engine::SkeletonEvent& ev) {
        EXPECT_EQ(ev.intValue, 3);
        state.clearTrack(1); // harmless on an empty track
    });
    state.update(2.0f);
    EXPECT_EQ(ownCompletes, 1);
    EXPECT_EQ(rec.lines, (Lines{"start atk", "e_atk@0", "e_atk@0", "complete atk", "end atk"}));
    ASSERT_NE(state.getCurrent(0), nullptr);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "loop");
    state.update(kFrame);
    EXPECT_EQ(rec.lines.back(), "e_start@0") << "the new entry starts on the next update";
}

TEST(AnimationState, ReplacingOutsideAnUpdateEndsTheOldEntryAtOnce) {
    engine::AnimationState state(makeData());
    Recorder rec;
    rec.attach(state);
    state.setAnimation(0, "idle", true);
    state.addAnimation(0, "atk", false, 0.0f);
    state.update(kFrame);
    // Outside an update the old entry's end comes at once, while the start of loop waits for the
    // next update. The queued atk is dropped along with the old entry.
    state.setAnimation(0, "loop", true);
    EXPECT_EQ(rec.lines, (Lines{"start idle", "end idle"})) << "the queued atk never started, so it has no end";
    state.clearTracks();
    EXPECT_EQ(rec.lines.back(), "end idle") << "an entry that never started has no end either";
}

} // namespace
