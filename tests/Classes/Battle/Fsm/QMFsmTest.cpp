/*
 * Checks the hierarchical state machine QMFsm through a subclass that logs each hook call, so that
 * a test compares one list of strings with the order it expects. States form a tree by parent id,
 * and the current state together with its ancestors makes up the active chain. A change keeps the
 * topmost state shared by both chains, leaves the rest from the bottom up and enters down to the
 * target. An update first asks the chain for a next state and then runs it, both from the top
 * down. Most tests build the same tree, start the machine, clear the log and then act, because
 * starting logs its own enter calls. The last test does the same for the flat fsm::SimpleFsm.
 */
#include "Classes/Battle/Fsm/QMFsm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/Battle/Fsm/SimpleFsm.h"

namespace {
using Log = std::vector<std::string>;

// Records every hook call; each hook's answer or side effect can be set per test.
class RecordingFsm : public QMFsm {
public:
    Log log;
    // A true answer ends the pass over the chain, so the false defaults let every state of the
    // chain be asked and run.
    std::function<bool(int)> onNext = [](int) { return false; };
    std::function<bool(int)> onRun = [](int) { return false; };
    std::function<void(int)> onEnter = [](int) {};
    std::function<void(int)> onLeave = [](int) {};

    bool Fsm_getNextState(int id) override {
        // Logged before the callback runs, so hooks set off from inside the callback come later in
        // the log: "next0" stands before the "leave0" it causes.
        log.push_back("next" + std::to_string(id));
        return onNext(id);
    }
    void Fsm_leaveCurState(int id) override {
        log.push_back("leave" + std::to_string(id));
        onLeave(id);
    }
    void Fsm_enterNextState(int id) override {
        log.push_back("enter" + std::to_string(id));
        onEnter(id);
    }
    bool Fsm_runCurState(int id, float) override {
        log.push_back("run" + std::to_string(id));
        return onRun(id);
    }
    using QMFsm::hasEvent;
};

// 0 and 1 top-level; 4 and 5 children of 1; 6 a child of 4.
void addTree(QMFsm& fsm) {
    // Parents go in before their children: a parent id that is unknown when the state is added
    // makes that state top-level. -1 asks for top level outright.
    fsm.addState(0, -1);
    fsm.addState(1, -1);
    fsm.addState(4, 1);
    fsm.addState(5, 1);
    fsm.addState(6, 4);
}

// One row of the change table: start in from, change to to, then compare the hooks called and the
// state reached.
struct ChangeCase {
    int from;
    int to;
    Log hooks;
    int current; // -1: no current state afterwards
};

class FsmChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FsmChangeTest, LeavesBelowTheHighestSharedStateAndEntersDownToTheTarget) {
    const ChangeCase& c = GetParam();
    RecordingFsm fsm;
    addTree(fsm);
    // Starting enters the whole chain of from; the log is cleared so that hooks holds the calls of
    // the change alone.
    fsm.startFsm(c.from);
    fsm.log.clear();

    fsm.changeState(c.to);

    EXPECT_EQ(fsm.log, c.hooks);
    EXPECT_EQ(fsm.getCurStateId(), c.current);
    // Holds for each row, also when the target is unknown or is the state already current.
    EXPECT_EQ(fsm.getPreviousStateId(), c.from);
    // The next state is set just while a change is under way and is empty again afterwards.
    EXPECT_EQ(fsm.getNextState(), nullptr);
}

// From 5 to 6 the chains 1-5 and 1-4-6 share 1, so 5 is left and 4 and 6 are entered. From 4 to 4
// the topmost shared state is 1, so 4 is left and entered again, while from 1 to 1 the shared
// state is the target itself and no hook runs. 99 was never added: the whole chain is left and no
// state is current.
INSTANTIATE_TEST_SUITE_P(
    Tree, FsmChangeTest,
    ::testing::Values(ChangeCase{4, 5, {"leave4", "enter5"}, 5}, ChangeCase{0, 4, {"leave0", "enter1", "enter4"}, 4},
                      ChangeCase{4, 0, {"leave4", "leave1", "enter0"}, 0},
                      ChangeCase{6, 5, {"leave6", "leave4", "enter5"}, 5},
                      ChangeCase{5, 6, {"leave5", "enter4", "enter6"}, 6}, ChangeCase{6, 1, {"leave6", "leave4"}, 1},
                      ChangeCase{1, 6, {"enter4", "enter6"}, 6}, ChangeCase{4, 4, {"leave4", "enter4"}, 4},
                      ChangeCase{1, 1, {}, 1}, ChangeCase{0, 0, {}, 0},
                      ChangeCase{6, 99, {"leave6", "leave4", "leave1"}, -1}));

TEST(QMFsm, StartEntersTheWholeChainTopDown) {
    RecordingFsm fsm;
    addTree(fsm);
    fsm.startFsm(6);
    EXPECT_EQ(fsm.log, (Log{"enter1", "enter4", "enter6"}));
    EXPECT_TRUE(fsm.isRunning());
    // isInState answers for the ancestors of the current state too, not just for 6 itself.
    EXPECT_TRUE(fsm.isInState(1));
    EXPECT_TRUE(fsm.isInState(4));
    EXPECT_FALSE(fsm.isInState(5));
}

TEST(QMFsm, AStateWithAnUnknownParentIsTopLevelAndTheFirstOfTwoEqualIdsCounts) {
    RecordingFsm fsm;
    fsm.addState(2, 7); // 7 is not there yet
    fsm.addState(7, -1);
    fsm.addState(3, 2);
    fsm.addState(3, 7); // a second state 3; lookups find the first
    fsm.startFsm(3);
    // The parent is looked up once, when the state is added. Adding 7 later does not attach 2 to
    // it, or "enter7" would come first.
    EXPECT_EQ(fsm.log, (Log{"enter2", "enter3"}));
    ASSERT_NE(fsm.getCurState(), nullptr);
    ASSERT_NE(fsm.getCurState()->parent, nullptr);
    EXPECT_EQ(fsm.getCurState()->parent->id, 2);
    EXPECT_EQ(fsm.getCurState()->parent->parent, nullptr);
}

TEST(QMFsm, UpdateAsksAndRunsTopDownAndStopsAtTheFirstTrue) {
    RecordingFsm fsm;
    addTree(fsm);
    fsm.startFsm(6);

    fsm.log.clear();
    fsm.updateFsm(0.1f);
    EXPECT_EQ(fsm.log, (Log{"next1", "next4", "next6", "run1", "run4", "run6"}));

    // The answers stop the two passes separately: 4 ends the asking, so 6 is not asked, but the
    // run pass still starts at 1 and ends there. A true answer alone changes no state.
    fsm.onNext = [](int id) { return id == 4; };
    fsm.onRun = [](int id) { return id == 1; };
    fsm.log.clear();
    fsm.updateFsm(0.1f);
    EXPECT_EQ(fsm.log, (Log{"next1", "next4", "run1"}));
}

TEST(QMFsm, AChangeFromTheNextStatePassTakesEffectAndTheSameUpdateRunsTheNewChain) {
    RecordingFsm fsm;
    addTree(fsm);
    fsm.startFsm(0);
    // The change happens at once, inside the pass. Returning true then ends the asking, and the
    // run pass takes its chain afresh, hence run1 and run5 rather than run0.
    fsm.onNext = [&fsm](int id) {
        if (id != 0) return false;
        fsm.changeState(5);
        return true;
    };
    fsm.log.clear();
    fsm.updateFsm(0.1f);
    EXPECT_EQ(fsm.log, (Log{"next0", "leave0", "enter1", "enter5", "run1", "run5"}));
    EXPECT_EQ(fsm.getCurStateId(), 5);
}

TEST(QMFsm, AChangeAskedForInsideALeaveOrEnterHookIsDropped) {
    for (const bool fromEnter : {true, false}) {
        SCOPED_TRACE(fromEnter ? "enter hook" : "leave hook");
        RecordingFsm fsm;
        addTree(fsm);
        fsm.startFsm(4);
        // Installed after startFsm, so the enter calls of the start do not set it off.
        auto redirect = [&fsm](int) { fsm.changeState(0); };
        if (fromEnter)
            fsm.onEnter = redirect;
        else
            fsm.onLeave = redirect;
        fsm.log.clear();
        fsm.changeState(5);
        EXPECT_EQ(fsm.log, (Log{"leave4", "enter5"}));
        EXPECT_EQ(fsm.getCurStateId(), 5);

        // The guard is lifted once the change is over.
        fsm.onEnter = [](int) {};
        fsm.onLeave = [](int) {};
        fsm.changeState(0);
        EXPECT_EQ(fsm.getCurStateId(), 0);
    }
}

TEST(QMFsm, HooksSeeTheStatesOfTheChangeInProgress) {
    RecordingFsm fsm;
    addTree(fsm);
    fsm.startFsm(4);
    // Leaving 4 for 0 calls the hook twice, for 4 and then for 1. The last call's values remain,
    // so the current state still reads 4 while its parent is being left.
    int nextSeen = -1;
    int currentSeen = -1;
    fsm.onLeave = [&](int) {
        nextSeen = fsm.getNextState() ? fsm.getNextState()->id : -1;
        currentSeen = fsm.getCurStateId();
    };
    fsm.changeState(0);
    EXPECT_EQ(nextSeen, 0);
    EXPECT_EQ(currentSeen, 4);
}

TEST(QMFsm, AnEventIsSeenByExactlyOneNextStatePass) {
    RecordingFsm fsm;
    addTree(fsm);
    fsm.startFsm(4);
    std::vector<bool> seen;
    fsm.onNext = [&](int id) {
        // The active chain is 1 and 4; recording for 4 alone gives one entry per update.
        if (id == 4) seen.push_back(fsm.hasEvent(7));
        return false;
    };
    fsm.onRun = [&](int id) {
        // The next-state pass adds its entry before the run pass, so the size is 2 in the second
        // update only.
        if (id == 4 && seen.size() == 2) fsm.pushEvent(7); // during the second frame's run pass
        return false;
    };

    fsm.pushEvent(7);
    fsm.pushEvent(7);
    fsm.updateFsm(0.1f); // sees the twice-pushed event
    fsm.updateFsm(0.1f); // nothing pending; pushes during its run pass
    fsm.updateFsm(0.1f); // sees that push
    fsm.updateFsm(0.1f);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST(QMFsm, AnEventPushedByAChangeDuringTheNextStatePassWaitsForTheNextUpdate) {
    RecordingFsm fsm;
    addTree(fsm);
    fsm.startFsm(0);
    std::vector<int> seenIn;
    // Set after the start, and pushes as 5 is entered, which happens in the middle of the first
    // next-state pass.
    fsm.onEnter = [&](int id) {
        if (id == 5) fsm.pushEvent(3);
    };
    fsm.onNext = [&](int id) {
        if (fsm.hasEvent(3)) seenIn.push_back(id);
        if (id == 0) {
            fsm.changeState(5);
            return true;
        }
        return false;
    };
    fsm.updateFsm(0.1f);
    EXPECT_TRUE(seenIn.empty());
    fsm.updateFsm(0.1f);
    // The event outlives the pass it was pushed in, is seen by the whole new chain in the second
    // update, and is gone in the third.
    EXPECT_EQ(seenIn, (std::vector<int>{1, 5}));
    fsm.updateFsm(0.1f);
    EXPECT_EQ(seenIn, (std::vector<int>{1, 5}));
}

TEST(QMFsm, AMachineThatIsNotRunningOrHasNoStateCallsNoHook) {
    {
        SCOPED_TRACE("never started");
        RecordingFsm fsm;
        addTree(fsm);
        fsm.updateFsm(0.1f);
        EXPECT_TRUE(fsm.log.empty());
    }
    {
        SCOPED_TRACE("stopped");
        RecordingFsm fsm;
        addTree(fsm);
        fsm.startFsm(6);
        fsm.log.clear();
        // The log was cleared before the stop and stays empty, so stopping calls no leave hook.
        fsm.stopFsm();
        fsm.updateFsm(0.1f);
        EXPECT_TRUE(fsm.log.empty());
        EXPECT_FALSE(fsm.isRunning());
        EXPECT_EQ(fsm.getCurState(), nullptr);
        EXPECT_EQ(fsm.getPreviousState(), nullptr);
        // A restart enters from scratch: the stop forgot the old chain.
        fsm.startFsm(5);
        EXPECT_EQ(fsm.log, (Log{"enter1", "enter5"}));
    }
    {
        SCOPED_TRACE("changed to an unknown state");
        RecordingFsm fsm;
        addTree(fsm);
        fsm.startFsm(5);
        // An unknown id leaves the machine running without a current state; updates then do
        // nothing.
        fsm.changeState(42);
        fsm.log.clear();
        fsm.updateFsm(0.1f);
        EXPECT_TRUE(fsm.log.empty());
        EXPECT_TRUE(fsm.isRunning());
    }
}

TEST(QMFsm, StoppingFromTheNextStatePassSkipsTheRunPass) {
    RecordingFsm fsm;
    addTree(fsm);
    fsm.startFsm(4);
    fsm.onNext = [&fsm](int) {
        fsm.stopFsm();
        return true;
    };
    fsm.log.clear();
    fsm.updateFsm(0.1f);
    // The stop comes from inside the pass, at state 1: neither 4 is asked nor any state left or
    // run.
    EXPECT_EQ(fsm.log, (Log{"next1"}));
}

// Logs the hooks of the flat machine, whose states are bare numbers with no parents.
class RecordingSimpleFsm : public fsm::SimpleFsm {
public:
    Log log;
    void updateState(float) override { log.push_back("update"); }
    void leaveState(int id) override { log.push_back("leave" + std::to_string(id)); }
    void enterState(int id) override { log.push_back("enter" + std::to_string(id)); }
};

TEST(SimpleFsm, InitEntersAndAChangeLeavesTheCurrentStateFirst) {
    RecordingSimpleFsm fsm;
    fsm.initState(3);
    EXPECT_EQ(fsm.getCurState(), 3);
    fsm.changeState(5);
    // Changing to the state already current is a full change: 5 is left and entered again.
    fsm.changeState(5);
    EXPECT_EQ(fsm.log, (Log{"enter3", "leave3", "enter5", "leave5", "enter5"}));
    EXPECT_EQ(fsm.getCurState(), 5);
}
} // namespace
