// Sequences, spawns, repeats, speed and the instants: timings, exact landing,
// counts, and what happens when a callback removes the node mid-action.

#include "engine/app/actions/CallFunc.h"
#include "engine/app/actions/DelayTime.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/Hide.h"
#include "engine/app/actions/JumpBy.h"
#include "engine/app/actions/MoveBy.h"
#include "engine/app/actions/RemoveSelf.h"
#include "engine/app/actions/Repeat.h"
#include "engine/app/actions/RepeatForever.h"
#include "engine/app/actions/RotateBy.h"
#include "engine/app/actions/ScaleTo.h"
#include "engine/app/actions/Sequence.h"
#include "engine/app/actions/Show.h"
#include "engine/app/actions/Spawn.h"
#include "engine/app/actions/Speed.h"
#include "engine/scene/Node.h"

#include "ActionFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

class CompositeTest : public enginetest::ActionFixture {
protected:
    // The scene is already running when the node is added, so actions given to the node advance
    // from the next stepped frame. The scene owns the node, and the returned pointer is borrowed.
    Node* runningNode() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
    // The text is captured by value because the callback runs frames later, when the caller's
    // string may be gone. The log belongs to the fixture and outlasts the actions that write to
    // it.
    CallFunc* note(const std::string& what) {
        return CallFunc::create([this, what] { log.push_back(what); });
    }
    std::vector<std::string> log;
};

// The toast and the damage number: rise, hop, fade, go.
TEST_F(CompositeTest, SequenceOfMoveJumpFadeAndRemoveSelfLandsExactlyThenRemovesTheNode) {
    Node* node = runningNode();
    node->setPosition(640.3f, 360.7f);
    // RemoveSelf drops the parent's reference. This extra one keeps the node alive so that its
    // position and opacity can still be read afterwards.
    RefPtr<Node> keep(node);
    // The parts last 0.3 + 0.4 + 0.3 = 1 second, or 60 frames at a sixtieth of a second. After 58
    // frames the fade is still running and the node has its parent; two more finish the fade and
    // remove it.
    node->runAction(Sequence::create(MoveBy::create(0.3f, {0, 40.1f}), JumpBy::create(0.4f, {20, -30}, 20, 1),
                                     FadeOut::create(0.3f), RemoveSelf::create()));
    director->stepFrames(58);
    EXPECT_NE(node->getParent(), nullptr);
    director->stepFrames(2);
    EXPECT_EQ(node->getParent(), nullptr);
    // The expected value adds the offsets in the order the actions apply them. Float addition
    // depends on order, so folding the constants together could give a slightly different sum.
    EXPECT_EQ(node->getPosition(), Vec2(640.3f, 360.7f) + Vec2(0, 40.1f) + Vec2(20, -30));
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, AFrameLongerThanSeveralStepsFinishesEachInOrder) {
    Node* node = runningNode();
    // The timed parts add up to 0.15 s, less than the third of a second that one scaled frame
    // brings. The sequence must therefore pass its leftover time from part to part and still run
    // each callback in its place.
    node->runAction(Sequence::create(note("start"), MoveBy::create(0.05f, {10, 0}), note("moved"),
                                     DelayTime::create(0.05f), MoveBy::create(0.05f, {0, 10}), note("end")));
    director->setTimeScale(20.0f); // one frame is a third of a second
    director->stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "moved", "end"}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    // Further frames must not run a finished sequence again, so the log keeps its three entries.
    director->stepFrames(3);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(CompositeTest, SpawnRunsTogetherShortOnesLandEarly) {
    Node* node = runningNode();
    // The spawn lasts as long as its longest part, 1 second. The move ends at 0.5 s and must hold
    // its place, and the callback must fire once although the spawn goes on.
    node->runAction(Spawn::create(MoveBy::create(0.5f, {30, 0}), ScaleTo::create(1.0f, 2.0f), note("at once")));
    director->stepFrames(1);
    EXPECT_EQ(log.size(), 1u);
    // With the first frame this makes 36 frames, 0.6 s. The move is over, and the scale going from
    // 1 to 2 stands near 1.6, inside the bounds checked below. The last 24 frames complete the 60.
    director->stepFrames(35); // 0.6 s
    EXPECT_EQ(node->getPositionX(), 30.0f);
    EXPECT_GT(node->getScale(), 1.5f);
    EXPECT_LT(node->getScale(), 2.0f);
    director->stepFrames(24);
    EXPECT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(log.size(), 1u);
}

struct RepeatCase {
    const char* name;
    unsigned times;
    float timeScale;
};

class RepeatTest : public CompositeTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTest, RunsTheRoundsAskedForEachFromWhereTheLastEnded) {
    Node* node = runningNode();
    int rounds = 0;
    // Each round moves the node by 1 from where it stands, so the final x equals the number of
    // rounds. A round that started again from the first position would leave x at 1.
    node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.1f, {1, 0}), CallFunc::create([&] { ++rounds; })),
                                   GetParam().times));
    // At a time scale of 30 one frame is worth 0.5 s, which is five rounds of 0.1 s. The other
    // cases run at normal speed, where a round takes about six frames.
    director->setTimeScale(GetParam().timeScale);
    // Far more time than the longest case needs, so that a round too many would show up in the
    // counts. With zero times the action must end without running its callback.
    director->stepFrames(200);
    EXPECT_EQ(rounds, static_cast<int>(GetParam().times));
    EXPECT_EQ(node->getPositionX(), static_cast<float>(GetParam().times));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, RepeatTest,
                         ::testing::Values(RepeatCase{"Never", 0, 1}, RepeatCase{"Once", 1, 1},
                                           RepeatCase{"ThreeTimes", 3, 1},
                                           RepeatCase{"SeveralRoundsInOneFrame", 5, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame count is 60 divided by the speed for the one-second move: 30 at double speed, 120 at
// half.
struct SpeedCase {
    const char* name;
    float speed;
    unsigned framesToFinish;
};

class SpeedTest : public CompositeTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedTest, ScalesTheInnerActionsTime) {
    Node* node = runningNode();
    node->runAction(Speed::create(MoveBy::create(1.0f, {60, 0}), GetParam().speed));
    // Stopping one frame short pins the end from both sides: the node is not there yet and the
    // action still runs, then a single frame lands it exactly and ends the action.
    director->stepFrames(GetParam().framesToFinish - 1);
    EXPECT_LT(node->getPositionX(), 60.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    director->stepFrames(1);
    EXPECT_EQ(node->getPositionX(), 60.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, SpeedTest,
                         ::testing::Values(SpeedCase{"Double", 2.0f, 30}, SpeedCase{"Half", 0.5f, 120},
                                           SpeedCase{"Same", 1.0f, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompositeTest, SpeedRefusesNegativeSpeedsAndMayChangeWhileRunning) {
    EXPECT_EQ(Speed::create(MoveBy::create(1, {1, 0}), -1.0f), nullptr);
    Node* node = runningNode();
    // Zero is a legal speed, unlike a negative one: the action stays alive but makes no progress.
    // The pointer stays usable for setSpeed() because the action is still running on the node.
    auto* speed = Speed::create(MoveBy::create(1.0f, {60, 0}), 0.0f);
    node->runAction(speed);
    director->stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    speed->setSpeed(2.0f);
    // Thirty frames at speed 2 are worth one second, the whole move. The 30 frames spent at speed
    // 0 must not count towards it.
    director->stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(CompositeTest, RepeatForeverSurvivesPauseAndKeepsItsPace) {
    Node* node = runningNode();
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    director->stepFrames(30);
    EXPECT_NEAR(node->getRotation(), 180.0f, 1e-2f);
    node->pause();
    director->stepFrames(100);
    EXPECT_NEAR(node->getRotation(), 180.0f, 1e-2f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->resume();
    // The 30 frames before the pause and these 630 make 660, or 11 seconds at one turn a second.
    // The 100 paused frames add nothing, and the rotation is not wrapped at 360.
    director->stepFrames(30 + 600);
    // Eleven whole turns; the time of every round's last frame is carried on.
    EXPECT_NEAR(node->getRotation(), 11 * 360.0f, 0.05f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositeTest, RepeatForeverOfAZeroLengthActionRunsOncePerFrame) {
    Node* node = runningNode();
    int calls = 0;
    // The inner action takes no time, so repeating it until the frame's time was used up would
    // never end. One round a frame is the rule checked here.
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    director->stepFrames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(CompositeTest, ShowAndHideSetVisibility) {
    Node* node = runningNode();
    node->runAction(Sequence::create(Hide::create(), note("hidden"), DelayTime::create(0.1f), Show::create()));
    director->stepFrames(1);
    EXPECT_FALSE(node->isVisible());
    // Seven frames have passed by now, one more than the six of the 0.1 s delay, so Show has had
    // its turn.
    director->stepFrames(6);
    EXPECT_TRUE(node->isVisible());
}

// A node that reports its destruction.
class MortalNode : public Node {
public:
    static MortalNode* create(bool* destroyed) {
        auto* node = makeAutoreleased<MortalNode>();
        node->destroyed_ = destroyed;
        return node;
    }
    // The write is unconditional, so the flag must be set before the node dies and must outlive
    // it. create() sets it, and the test declares the flag before the node.
    ~MortalNode() override { *destroyed_ = true; }
    bool* destroyed_ = nullptr;
};

// The case holds a function and not an action, because parameters are built before any test runs
// while the action must be created inside one, with that test's log.
struct RemovalCase {
    const char* name;
    std::function<FiniteTimeAction*(Node* node, std::vector<std::string>& log)> make;
};

class RemovalTest : public CompositeTest, public ::testing::WithParamInterface<RemovalCase> {};

// The node is owned only by its parent: the removal releases it during the
// action's own step. Nothing after the removal runs, and the node dies once
// the step is over.
TEST_P(RemovalTest, NodeRemovedDuringItsOwnActionIsSafeAndNothingAfterRuns) {
    bool destroyed = false;
    Node* node = MortalNode::create(&destroyed);
    scene->addChild(node);
    node->runAction(GetParam().make(node, log));
    // Half a second is longer than each case needs. The frames also drain the autorelease pool,
    // which gives up the reference left from creation; until then the node could not die.
    director->stepFrames(30);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

// A free function, since the case factories have no fixture to call note() on. It keeps only the
// pointer to the text, so callers must pass string literals or text that lives as long as the
// action.
CallFunc* noteInto(std::vector<std::string>& log, const char* what) {
    return CallFunc::create([&log, what] { log.push_back(what); });
}

INSTANTIATE_TEST_SUITE_P(
    Actions, RemovalTest,
    ::testing::Values(RemovalCase{"RemoveSelfInASequence",
                                  [](Node*, std::vector<std::string>& log) {
                                      return Sequence::create(noteInto(log, "before"), RemoveSelf::create(),
                                                              noteInto(log, "after"), MoveBy::create(0.1f, {1, 0}));
                                  }},
                      RemovalCase{"CallbackRemovesTheNode",
                                  [](Node*, std::vector<std::string>& log) {
                                      return Sequence::create(
                                          noteInto(log, "before"),
                                          CallFunc::createWithTarget([](Node* n) { n->removeFromParent(); }),
                                          noteInto(log, "after"));
                                  }},
                      RemovalCase{"RemoveSelfInsideASpawnInsideARepeat",
                                  [](Node*, std::vector<std::string>& log) {
                                      // The 0.2 s move keeps the first round unfinished when the
                                      // node goes. A second round would write "before" again, so
                                      // the single entry expected in the log shows that the repeat
                                      // stopped.
                                      return Repeat::create(Spawn::create(noteInto(log, "before"), RemoveSelf::create(),
                                                                          MoveBy::create(0.2f, {1, 0})),
                                                            3);
                                  }},
                      RemovalCase{"RemovedWithoutCleanupThenDropped",
                                  [](Node*, std::vector<std::string>& log) {
                                      // With false the removal does not clean up the node, so its
                                      // actions are not stopped by that step. They must still end
                                      // when the last reference to the node is dropped.
                                      return Sequence::create(noteInto(log, "before"), RemoveSelf::create(false),
                                                              noteInto(log, "after"));
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
