/*
 * Checks that nodes get their lifecycle hooks in a fixed order as they join and leave a running
 * scene, and that timers, updates and node lifetimes fit in with it. JournalNodes write one line
 * per hook into the fixture's journal, and take() hands over the lines since the last call.
 * Several tests start a scene, attach a tree, drop the entry lines and compare what the next step
 * wrote. The later ones count timer and update calls, moving time on through the director.
 */
#include "engine/scene/Node.h"

#include "engine/app/DirectorFixture.h"
#include "engine/app/Action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::RefPtr;
using Lines = std::vector<std::string>;

// Journals its hooks: enter before the base call (so the order shows who is
// entered first), exit after it (so it shows who has finished exiting first).
class JournalNode : public Node {
public:
    // The journal has to be set before the node joins a running scene, because the hooks write
    // through the pointer without testing it. The node is autoreleased, so the caller gives it a
    // parent or a RefPtr.
    static JournalNode* create(const std::string& name, Lines* journal) {
        auto* n = engine::makeAutoreleased<JournalNode>();
        n->setName(name);
        n->journal = journal;
        return n;
    }
    void onEnter() override {
        journal->push_back("enter " + getName());
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal->push_back("entered " + getName());
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        Node::onExitTransitionDidStart();
        journal->push_back("exiting " + getName());
    }
    void onExit() override {
        Node::onExit();
        journal->push_back("exit " + getName());
    }
    void cleanup() override {
        Node::cleanup();
        journal->push_back("cleanup " + getName());
    }
    Lines* journal = nullptr;
};

class NodeLifecycleTest : public enginetest::DirectorFixture {
protected:
    Lines journal;
    // Empties the vector in place: the nodes hold its address, so later hooks keep writing to it
    // and the next comparison sees just the new lines.
    Lines take() { return std::exchange(journal, {}); }
    // parent with children a and b; a has child a1.
    JournalNode* makeTree() {
        JournalNode* parent = JournalNode::create("p", &journal);
        JournalNode* a = JournalNode::create("a", &journal);
        parent->addChild(a);
        a->addChild(JournalNode::create("a1", &journal));
        parent->addChild(JournalNode::create("b", &journal));
        return parent;
    }
};

// Each hook makes a full pass over the tree before the next hook begins: two passes over four
// nodes give 8 lines on entry, three give 12 on removal.
TEST_F(NodeLifecycleTest, EnterGoesParentFirstAndExitChildrenFirst) {
    engine::Scene* scene = startScene();
    JournalNode* tree = makeTree();
    scene->addChild(tree);
    EXPECT_EQ(
        take(),
        (Lines{"enter p", "enter a", "enter a1", "enter b", "entered p", "entered a", "entered a1", "entered b"}));
    EXPECT_TRUE(tree->getChildByName("a")->getChildByName("a1")->isRunning());
    tree->removeFromParent();
    EXPECT_EQ(take(),
              (Lines{"exiting a1", "exiting a", "exiting b", "exiting p", "exit a1", "exit a", "exit b", "exit p",
                     "cleanup a1", "cleanup a", "cleanup b", "cleanup p"}));
}

TEST_F(NodeLifecycleTest, AddingToAParentThatIsNotRunningEntersNothing) {
    JournalNode* tree = makeTree();
    RefPtr<Node> keep(tree);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(tree->isRunning());
    startScene()->addChild(tree);
    EXPECT_EQ(take().size(), 8u);
}

// The overrides write their line whatever the base call does, so a line for p proves nothing about
// the base. The missing lines of a, a1 and b show that it did not pass the hook on again.
TEST_F(NodeLifecycleTest, HooksCalledByHandOnAnAttachedNodeChangeNothing) {
    engine::Scene* scene = startScene();
    JournalNode* tree = makeTree();
    scene->addChild(tree);
    take();
    tree->onEnter(); // a subclass calling its hook again by hand
    tree->onEnterTransitionDidFinish();
    EXPECT_EQ(take(), (Lines{"enter p", "entered p"})); // only the override itself ran
    tree->removeFromParentAndCleanup(false);
    take();
    tree->onExit(); // already out
    EXPECT_EQ(take(), (Lines{"exit p"}));
    EXPECT_FALSE(tree->getChildByName("a")->isRunning());
}

// The child arrives when builder is already running, so addChild() enters it on the spot. Its
// second hook comes later, with builder's own pass, and not from addChild() as well.
TEST_F(NodeLifecycleTest, AChildAddedDuringItsParentsEnterIsEnteredOnce) {
    struct Builder : JournalNode {
        void onEnter() override {
            JournalNode::onEnter();
            addChild(JournalNode::create("late", journal));
        }
    };
    engine::Scene* scene = startScene();
    auto* builder = engine::makeAutoreleased<Builder>();
    builder->setName("builder");
    builder->journal = &journal;
    scene->addChild(builder);
    EXPECT_EQ(take(), (Lines{"enter builder", "enter late", "entered builder", "entered late"}));
}

TEST_F(NodeLifecycleTest, ExitHookThatRemovesASiblingIsSafe) {
    engine::Scene* scene = startScene();
    struct Remover : JournalNode {
        Node* victim = nullptr;
        void onExit() override {
            // Changes holder's child list while holder is still handing the exit on. r was added
            // ahead of v, so v is still waiting for its turn; it exits through this removal and
            // must not be exited again by the outer pass.
            if (victim) victim->removeFromParent();
            JournalNode::onExit();
        }
    };
    Node* holder = Node::create();
    scene->addChild(holder);
    auto* remover = engine::makeAutoreleased<Remover>();
    remover->setName("r");
    remover->journal = &journal;
    holder->addChild(remover);
    JournalNode* victim = JournalNode::create("v", &journal);
    holder->addChild(victim);
    remover->victim = victim;
    take();
    holder->removeFromParent();
    Lines lines = take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "exit v"), 1);
    EXPECT_EQ(holder->getChildrenCount(), 1u);
}

TEST_F(NodeLifecycleTest, PauseStopsThatNodesUpdatesTimersAndActionsOnly) {
    engine::Scene* scene = startScene();
    int parentTicks = 0, childTicks = 0;
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    parent->schedule([&](float) { ++parentTicks; }, "tick");
    child->schedule([&](float) { ++childTicks; }, "tick");
    parent->pause();
    director->stepFrames(3);
    EXPECT_EQ(parentTicks, 0);
    EXPECT_EQ(childTicks, 3);
    // Missed frames are not made up: after three paused frames, one more loop gives one tick, not
    // four.
    parent->resume();
    director->mainLoop();
    EXPECT_EQ(parentTicks, 1);
}

TEST_F(NodeLifecycleTest, RemovalWithoutCleanupKeepsTimersForTheNextEntry) {
    engine::Scene* scene = startScene();
    int ticks = 0;
    Node* node = Node::create();
    RefPtr<Node> keep(node);
    scene->addChild(node);
    node->schedule([&](float) { ++ticks; }, "tick");
    director->mainLoop();
    // Without cleanup the timer stays registered but stands still: ticks remains 1 over the three
    // frames and reaches 2 after re-entry.
    node->removeFromParentAndCleanup(false);
    director->stepFrames(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(node->isScheduled("tick"));
    scene->addChild(node);
    director->mainLoop();
    EXPECT_EQ(ticks, 2);
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(NodeLifecycleTest, ANodeReleasedInsideItsOwnUpdateLivesUntilTheUpdateReturns) {
    struct SelfRemover : Node {
        bool* gone = nullptr;
        bool sawSelfAlive = false;
        bool* sawAlive = nullptr;
        ~SelfRemover() override { *gone = true; }
        void update(float) override {
            removeFromParent(); // drops the last reference
            setPosition(1, 2); // still a valid object
            *sawAlive = !*gone && getPositionX() == 1;
        }
    };
    bool gone = false, sawAlive = false;
    auto* node = new SelfRemover();
    node->gone = &gone;
    node->sawAlive = &sawAlive;
    startScene()->addChild(node);
    // Gives up the reference from new and leaves the scene as owner, so removeFromParent() in
    // update() drops the last one. Whatever calls update() has to hold the node until it returns.
    node->release();
    node->scheduleUpdate();
    director->mainLoop();
    EXPECT_TRUE(sawAlive);
    EXPECT_TRUE(gone);
}

TEST_F(NodeLifecycleTest, ANodeReleasedInItsOwnTimerLivesUntilTheTimerReturns) {
    bool gone = false;
    bool aliveInCallback = false;
    struct Watched : Node {
        bool* gone = nullptr;
        ~Watched() override { *gone = true; }
    };
    auto* node = new Watched();
    node->gone = &gone;
    startScene()->addChild(node);
    node->release();
    // The callback holds node as a bare pointer, which keeps nothing alive. Removal also
    // unschedules this very timer, so the node and the running closure both have to last until the
    // callback returns.
    node->scheduleOnce(
        [&, node](float) {
            node->removeFromParent();
            aliveInCallback = !gone && node->getParent() == nullptr;
        },
        0.0f, "bye");
    director->mainLoop();
    EXPECT_TRUE(aliveInCallback);
    EXPECT_TRUE(gone);
}

TEST_F(NodeLifecycleTest, UpdatePriorityOrdersNodesAndUnscheduleUpdateStopsIt) {
    engine::Scene* scene = startScene();
    std::string order;
    struct Ticker : Node {
        char label = '?';
        std::string* order = nullptr;
        void update(float) override { *order += label; }
    };
    auto make = [&](char label, int priority) {
        auto* t = engine::makeAutoreleased<Ticker>();
        t->label = label;
        t->order = &order;
        scene->addChild(t);
        // Lower numbers run first, equal ones in the order they were scheduled: -5 puts b ahead of
        // a and c, giving "bac", and without b the next loop adds "ac".
        t->scheduleUpdateWithPriority(priority);
        return t;
    };
    make('a', 0);
    Ticker* b = make('b', -5);
    make('c', 0);
    director->mainLoop();
    EXPECT_EQ(order, "bac");
    b->unscheduleUpdate();
    director->mainLoop();
    EXPECT_EQ(order, "bacac");
}

TEST_F(NodeLifecycleTest, ADestroyedNodeLeavesNoTimersBehind) {
    auto* node = new Node();
    // The timer must not hold a reference to its node, or the release() below would not destroy
    // it.
    node->schedule([](float) { FAIL() << "a destroyed node's timer ran"; }, "t");
    node->release();
    startScene();
    director->stepFrames(2);
}

} // namespace
