/*
 * Runs actions through a real Director and checks in which frame they start, step, finish and
 * stop. A test hands an action to a node with runAction, and each later frame passes progress to
 * its update while the node is running. Probe and Instant report into variables owned by the test,
 * so the number of recorded values is the number of steps taken. Probe's hook runs inside update,
 * which lets a test remove nodes or actions in the middle of the manager's own loop.
 */
#include "engine/app/Action.h"
#include "engine/app/ActionManager.h"
#include "engine/scene/Node.h"

#include "engine/app/DirectorFixture.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::ActionInstant;
using engine::ActionInterval;
using engine::Node;

constexpr float kStep = engine::Director::kFixedStep;

// Records every progress value it is given; can run a hook on each update.
class Probe : public ActionInterval {
public:
    // The vector is borrowed and must outlive the action. The result is autoreleased, so a test
    // that reads the probe after it has left the manager needs its own RefPtr.
    static Probe* create(float duration, std::vector<float>* seen, std::function<void()> hook = {}) {
        auto* p = new Probe();
        p->initWithDuration(duration);
        p->seen_ = seen;
        p->hook_ = std::move(hook);
        p->autorelease();
        return p;
    }
    // A clone writes to the same vector and copies the hook, but counts its own stops from zero.
    Probe* clone() const override { return create(duration_, seen_, hook_); }
    void update(float t) override {
        // Recorded before the hook runs, so a step whose hook stops the action or removes the node
        // still counts.
        seen_->push_back(t);
        if (hook_) hook_();
    }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    std::vector<float>* seen_ = nullptr;
    // Public so that it can be set after creation, which a hook that refers to its own probe
    // needs.
    std::function<void()> hook_;
    int stops = 0;
};

class Instant : public ActionInstant {
public:
    static Instant* create(int* count) {
        auto* a = new Instant();
        a->count_ = count;
        a->autorelease();
        return a;
    }
    Instant* clone() const override { return create(count_); }
    void update(float) override { ++*count_; }
    int* count_ = nullptr;
};

class ActionManagerTest : public enginetest::DirectorFixture {
protected:
    // A node on the running scene (one scene per test).
    Node* runningNode() {
        // Only the first call in a test starts a scene, and that steps one frame. Later calls add
        // siblings to the same scene without stepping.
        engine::Scene* scene = director->getRunningScene() ? director->getRunningScene() : startScene();
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
};

struct TimingCase {
    const char* name;
    float duration;
    size_t steps;
};

class ActionTimingTest : public ActionManagerTest, public ::testing::WithParamInterface<TimingCase> {};

// Three frames more than needed are run, so an action that overstays shows up as extra values. The
// comparison of neighbours also rules out repeated progress, such as 1 being sent twice.
TEST_P(ActionTimingTest, FinishesOnTheLastDueFrameWithExactlyOne) {
    std::vector<float> seen;
    Node* node = runningNode();
    node->runAction(Probe::create(GetParam().duration, &seen));
    director->stepFrames(static_cast<unsigned>(GetParam().steps) + 3);
    ASSERT_EQ(seen.size(), GetParam().steps);
    EXPECT_EQ(seen.back(), 1.0f);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A duration of zero still takes one step, which delivers 1. The others are the duration times 60:
// 0.5 seconds gives 30 steps and 0.1 gives 6.
INSTANTIATE_TEST_SUITE_P(Cases, ActionTimingTest,
                         ::testing::Values(TimingCase{"zero", 0.0f, 1}, TimingCase{"one_step", kStep, 1},
                                           TimingCase{"three_steps", 3 * kStep, 3}, TimingCase{"one_second", 1.0f, 60},
                                           TimingCase{"half_second", 0.5f, 30}, TimingCase{"between_frames", 0.1f, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionManagerTest, InstantActionsRunOnceOnTheirFirstStep) {
    int count = 0;
    Node* node = runningNode();
    node->runAction(Instant::create(&count));
    // runAction by itself must not execute the action; that waits for the next frame.
    EXPECT_EQ(count, 0);
    director->stepFrames(3);
    EXPECT_EQ(count, 1);
}

TEST_F(ActionManagerTest, ActionsOfANodeThatIsNotRunningWaitForItsEnter) {
    std::vector<float> seen;
    // The reference keeps the node alive through five frames in which no parent holds it.
    engine::RefPtr<Node> node(Node::create());
    node->runAction(Probe::create(1.0f, &seen));
    director->stepFrames(5);
    EXPECT_TRUE(seen.empty());
    // startScene steps its frame before addChild is called, so that frame doesn't count and the
    // two below give exactly two values.
    startScene()->addChild(node.get());
    director->stepFrames(2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ActionManagerTest, PauseStopsStepsAndResumeContinuesWithoutLosingTime) {
    std::vector<float> seen;
    Node* node = runningNode();
    node->runAction(Probe::create(10 * kStep, &seen));
    director->stepFrames(4);
    node->pause();
    director->stepFrames(20);
    EXPECT_EQ(seen.size(), 4u);
    node->resume();
    // Ten steps in all: 4 were taken before the pause, so 6 of these 20 frames finish the action.
    // Counting paused time would have ended it sooner.
    director->stepFrames(20);
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(ActionManagerTest, TimeScaleSpeedsActionsUp) {
    std::vector<float> seen;
    Node* node = runningNode();
    director->setTimeScale(2.0f);
    node->runAction(Probe::create(1.0f, &seen));
    // Each frame now advances 2/60 of a second, so one second is used up after 30 of the 40
    // frames.
    director->stepFrames(40);
    EXPECT_EQ(seen.size(), 30u);
}

TEST_F(ActionManagerTest, AnActionMayRemoveAndReleaseItsOwnNodeMidStep) {
    std::vector<float> seen;
    bool nodeGone = false;
    struct Watched : Node {
        bool* gone = nullptr;
        ~Watched() override { *gone = true; }
    };
    auto* node = new Watched();
    node->gone = &nodeGone;
    startScene()->addChild(node);
    // Gives up the reference from new, leaving the scene as the owner that removeFromParent takes
    // away.
    node->release();
    bool aliveInsideStep = false;
    node->runAction(Probe::create(1.0f, &seen, [&] {
        node->removeFromParent(); // the parent held the last reference
        // The flag is tested first, so getParent isn't called on a node that is already destroyed.
        // The node must last until the step is over and be gone afterwards.
        aliveInsideStep = !nodeGone && node->getParent() == nullptr;
    }));
    director->stepFrames(3);
    EXPECT_TRUE(aliveInsideStep);
    EXPECT_TRUE(nodeGone);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsAddedDuringAnUpdateStepFromTheNextOne) {
    std::vector<float> first, second;
    Node* node = runningNode();
    bool added = false;
    node->runAction(Probe::create(1.0f, &first, [&] {
        // The hook runs on every step of the first probe; without the flag each of them would add
        // another action.
        if (!added) {
            added = true;
            node->runAction(Probe::create(1.0f, &second));
        }
    }));
    director->mainLoop();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty());
    director->mainLoop();
    EXPECT_EQ(second.size(), 1u);
}

// The action with the hook was added first and so steps first. Its victim is still waiting in the
// same pass and must not get even that one step.
TEST_F(ActionManagerTest, RemovingAnotherActionMidUpdateSkipsItAtOnce) {
    std::vector<float> first, second;
    Node* node = runningNode();
    engine::Action* victim = nullptr;
    node->runAction(Probe::create(1.0f, &first, [&] { node->stopAction(victim); }));
    victim = node->runAction(Probe::create(1.0f, &second));
    director->stepFrames(2);
    EXPECT_EQ(first.size(), 2u);
    EXPECT_TRUE(second.empty());
}

TEST_F(ActionManagerTest, AnActionStoppedInsideItsOwnStepIsStoppedOnceAfterTheStep) {
    std::vector<float> seen;
    Node* node = runningNode();
    bool targetKeptDuringStep = false;
    Probe* probe = Probe::create(1.0f, &seen);
    // Keeps the probe readable after the manager has let go of it, for the check of its stop
    // count.
    engine::RefPtr<Probe> keep(probe);
    probe->hook_ = [&] {
        node->stopAllActions();
        // Inside the step the stop is only pending: the target is still set and stop hasn't been
        // called. It follows once the update returns, so the rest of an update can still use its
        // target.
        targetKeptDuringStep = probe->getTarget() == node && probe->stops == 0;
    };
    node->runAction(probe);
    director->stepFrames(3);
    EXPECT_TRUE(targetKeptDuringStep);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ActionManagerTest, StoppingAnActionThatHoldsTheLastReferenceToABusyNodeIsSafe) {
    std::vector<float> a, b;
    Node* holder = runningNode();
    engine::RefPtr<Node> busy(Node::create());
    busy->runAction(Probe::create(1.0f, &b));
    busy->schedule([](float) {}, "tick");
    // The action's hook owns `busy`; stopping it destroys the node, whose
    // destructor removes its own actions from the manager mid-removal.
    Probe* owner = Probe::create(1.0f, &a, [busy] {});
    // From here the test holds no reference of its own; the copy captured by the hook is what
    // keeps the node.
    busy = nullptr;
    holder->runAction(owner);
    director->mainLoop();
    holder->stopAllActions();
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    // One more frame, in which a timer or action left behind by the destroyed node would be
    // stepped.
    director->mainLoop();
}

// Both refusals are logged, one for the same node and one for another. The probe then finishes in
// two steps and starts afresh on the second node, so the total is 2 + 2 = 4.
TEST_F(ActionManagerTest, ARunningActionIsNotStartedTwiceButAFinishedOneMayRunAgain) {
    std::vector<float> seen;
    Node* a = runningNode();
    Node* b = runningNode();
    engine::RefPtr<Probe> probe(Probe::create(2 * kStep, &seen));
    a->runAction(probe.get());
    engine::LogCapture log;
    a->runAction(probe.get());
    b->runAction(probe.get());
    EXPECT_EQ(log.count("already running"), 2u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    director->stepFrames(3);
    EXPECT_EQ(seen.size(), 2u);
    b->runAction(probe.get());
    director->stepFrames(3);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.back(), 1.0f);
}

// Two actions on one node share tag 7. The lookup and the single stop both take the one added
// first, which is gone before its first frame and so records nothing. Stopping all by tag then
// clears the second but leaves the other node's action with the same tag.
TEST_F(ActionManagerTest, TagsFindAndStopTheFirstMatchingAction) {
    std::vector<float> a, b, c;
    Node* node = runningNode();
    Node* other = runningNode();
    engine::Action* tagged = node->runAction(Probe::create(1.0f, &a));
    tagged->setTag(7);
    node->runAction(Probe::create(1.0f, &b))->setTag(7);
    other->runAction(Probe::create(1.0f, &c))->setTag(7);
    EXPECT_EQ(node->getActionByTag(7), tagged);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    director->mainLoop();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(b.size(), 1u);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, CleanupStopsEveryActionOfTheSubtree) {
    std::vector<float> a, b;
    Node* parent = runningNode();
    Node* child = Node::create();
    parent->addChild(child);
    parent->runAction(Probe::create(1.0f, &a));
    child->runAction(Probe::create(1.0f, &b));
    parent->removeFromParentAndCleanup(true);
    // Asked of the manager as a whole, so an action left on either the parent or the child would
    // show.
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemovalWithoutCleanupKeepsActionsForTheNextEntry) {
    std::vector<float> seen;
    Node* node = runningNode();
    engine::RefPtr<Node> keep(node);
    node->runAction(Probe::create(1.0f, &seen));
    director->mainLoop();
    // Read before the removal, because a detached node no longer has a parent to return to.
    Node* parent = node->getParent();
    node->removeFromParentAndCleanup(false);
    director->stepFrames(5);
    // Detached without cleanup, the action is kept but takes no steps; it goes on once the node
    // enters again.
    EXPECT_EQ(seen.size(), 1u);
    parent->addChild(node);
    director->mainLoop();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ActionManagerTest, ADestroyedNodeTakesItsActionsAndPauseStateWithIt) {
    std::vector<float> seen;
    auto* node = new Node();
    node->runAction(Probe::create(1.0f, &seen));
    // The node has never entered a scene, so its action starts out paused.
    EXPECT_TRUE(director->getActionManager()->isTargetPaused(node));
    // Used afterwards purely as a lookup key. A pause entry that outlived the node would apply to
    // whichever node is later allocated at the same address.
    const void* address = node;
    node->release();
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(director->getActionManager()->isTargetPaused(static_cast<const Node*>(address)));
}

} // namespace
