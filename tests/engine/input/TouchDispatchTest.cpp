// One-by-one touches: order across priorities, claims, swallowing, cancel,
// who is skipped, and changes made from inside callbacks.

#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

#include "InputFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace engine;
using enginetest::Calls;

class TouchDispatchTest : public enginetest::InputFixture {};

TEST_F(TouchDispatchTest, BeganGoesNegativeFixedThenTopmostNodeFirstThenPositiveFixed) {
    Node* a = child(scene, "A");
    Node* c = child(a, "C", -1); // drawn before its parent
    Node* b = child(scene, "B", 1);
    nodeLogger(a, false);
    nodeLogger(c, false);
    nodeLogger(b, false);
    auto* secondOnB = logger("B2", false);
    dispatcher->addEventListenerWithSceneGraphPriority(secondOnB, b);
    fixedLogger("+3", 3, false);
    fixedLogger("+1", 1, false);
    fixedLogger("-1", -1, false);
    fixedLogger("-5", -5, false);
    fixedLogger("-1 later", -1, false);
    touch->tap({10, 10});
    // Drawing order is C (z -1, under its parent), A, B, and the nodes hear the touch in reverse:
    // B, A, C. Fixed listeners run by ascending number on each side of them. Listeners of equal
    // rank, B and B2 or the two at -1, keep the order in which they were added.
    EXPECT_EQ(calls,
              (Calls{"-5 began", "-1 began", "-1 later began", "B began", "B2 began", "A began", "C began", "+1 began",
                     "+3 began"}));
}

// Index i describes the listener with priority i + 1, and expected is the complete log of one
// drag.
struct ClaimCase {
    const char* name;
    bool claims[3];
    bool swallows[3];
    Calls expected;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ClaimTest : public TouchDispatchTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimTest, MovesAndEndsGoOnlyToClaimersAndASwallowStopsTheBegan) {
    const ClaimCase& c = GetParam();
    const char* names[] = {"a", "b", "c"};
    // Priorities start at 1 because the dispatcher refuses 0 for a fixed listener.
    for (int i = 0; i < 3; ++i) fixedLogger(names[i], i + 1, c.claims[i], c.swallows[i]);
    // One step makes one move, so a claimer logs began, moved and ended once each.
    touch->drag({5, 5}, {50, 5}, 1);
    EXPECT_EQ(calls, c.expected);
}

// Swallowing counts only together with a claim. In ClaimAndSwallow, b takes the touch and c hears
// nothing, though it would have claimed. In RefusingSwallowerLetsItThrough, a and b are set to
// swallow but refuse, so the began still reaches c.
INSTANTIATE_TEST_SUITE_P(
    Touch, ClaimTest,
    ::testing::Values(
        ClaimCase{"NobodyClaims", {false, false, false}, {true, true, true}, {"a began", "b began", "c began"}},
        ClaimCase{"ClaimWithoutSwallow",
                  {false, true, false},
                  {false, false, false},
                  {"a began", "b began", "c began", "b moved", "b ended"}},
        ClaimCase{
            "ClaimAndSwallow", {false, true, true}, {false, true, false}, {"a began", "b began", "b moved", "b ended"}},
        ClaimCase{"RefusingSwallowerLetsItThrough",
                  {false, false, true},
                  {true, true, true},
                  {"a began", "b began", "c began", "c moved", "c ended"}},
        ClaimCase{"TwoClaimers",
                  {true, false, true},
                  {false, false, false},
                  {"a began", "b began", "c began", "a moved", "c moved", "a ended", "c ended"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchDispatchTest, CancelReachesClaimersAndANewBeganForADownFingerCancelsItFirst) {
    fixedLogger("a", 1, true);
    touch->began(0, {1, 1});
    touch->cancelled(0, {1, 1});
    touch->ended(0, {1, 1}); // no longer down: ignored
    touch->moved(7, {1, 1}); // never down: ignored
    EXPECT_EQ(calls, (Calls{"a began", "a cancelled"}));

    calls.clear();
    touch->began(0, {1, 1});
    // Finger 0 is still down, so the first touch is cancelled before the second began goes out.
    // cancelAllTouches then ends the second one, which gives two began and cancelled pairs.
    touch->began(0, {2, 2});
    dispatcher->cancelAllTouches();
    EXPECT_EQ(calls, (Calls{"a began", "a cancelled", "a began", "a cancelled"}));
    EXPECT_FALSE(dispatcher->isTouchDown(0));
}

TEST_F(TouchDispatchTest, FingersAreClaimedOneByOne) {
    auto* l = fixedLogger("a", 1, false);
    // Claims by position: finger 1 at x = 50 is taken and finger 2 at x = 150 is not. It also
    // replaces the logging began, so only ends can show in the log.
    l->onTouchBegan = [](Touch* t, Event*) { return t->getLocation().x < 100; };
    touch->began(1, {50, 0});
    touch->began(2, {150, 0});
    EXPECT_TRUE(l->hasClaimed(1));
    EXPECT_FALSE(l->hasClaimed(2));
    touch->ended(2, {150, 0});
    touch->ended(1, {60, 0});
    // Two fingers were lifted but one entry appears, because the end of an unclaimed finger is not
    // delivered. The claim on finger 1 is dropped with its end.
    EXPECT_EQ(calls, (Calls{"a ended"}));
    EXPECT_FALSE(l->hasClaimed(1));
}

TEST_F(TouchDispatchTest, TouchCarriesStartPreviousAndCurrentLocation) {
    auto* l = fixedLogger("a", 1, true);
    Vec2 start, previous, now;
    // Each move overwrites the three values, so the checks see the second move. Its previous
    // location is (20, 10) from the first move, while the start stays at (10, 10).
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    touch->began(0, {10, 10});
    touch->moved(0, {20, 10});
    touch->moved(0, {30, 15});
    EXPECT_TRUE(start.fuzzyEquals({10, 10}, 1e-3f));
    EXPECT_TRUE(previous.fuzzyEquals({20, 10}, 1e-3f));
    EXPECT_TRUE(now.fuzzyEquals({30, 15}, 1e-3f));
}

// The spoil function runs between registration and the tap, and takes away one condition that the
// node's listener needs to hear it.
struct SkipCase {
    const char* name;
    std::function<void(Node* node, EventListener* listener, EventDispatcher* dispatcher)> spoil;
};

class SkipTest : public TouchDispatchTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipTest, ListenerThatCannotHearIsPassedOver) {
    Node* parent = child(scene, "parent");
    Node* node = child(parent, "node");
    // This listener claims and swallows, so if it heard the tap, "after" would stay silent. The
    // single expected entry therefore proves that it was passed over.
    auto* l = nodeLogger(node, true, true);
    fixedLogger("after", 1, false);
    GetParam().spoil(node, l, dispatcher);
    touch->tap({1, 1});
    EXPECT_EQ(calls, (Calls{"after began"}));
}

INSTANTIATE_TEST_SUITE_P(
    Touch, SkipTest,
    ::testing::Values(
        SkipCase{"Disabled", [](Node*, EventListener* l, EventDispatcher*) { l->setEnabled(false); }},
        SkipCase{"NodeHidden", [](Node* n, EventListener*, EventDispatcher*) { n->setVisible(false); }},
        SkipCase{"ParentHidden", [](Node* n, EventListener*, EventDispatcher*) { n->getParent()->setVisible(false); }},
        SkipCase{"NodePaused", [](Node* n, EventListener*, EventDispatcher*) { n->pause(); }},
        SkipCase{"NodeOffStage",
                 [](Node* n, EventListener*, EventDispatcher*) {
                     // The extra reference keeps the node alive when its parent lets go of it. The
                     // autorelease hands that reference to the pool, so the node is off the stage
                     // but still exists.
                     n->retain();
                     n->removeFromParentAndCleanup(false);
                     n->autorelease();
                 }},
        SkipCase{"Removed", [](Node*, EventListener* l, EventDispatcher* d) { d->removeEventListener(l); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchDispatchTest, ADisabledClaimerHearsNothingUntilEnabledAgain) {
    auto* l = fixedLogger("a", 1, true);
    touch->began(0, {1, 1});
    // The claim was made before this, yet the move and the end are dropped while the listener is
    // disabled and are not made up for later. The tap after enabling is a new touch with its own
    // began and ended.
    l->setEnabled(false);
    touch->moved(0, {2, 2});
    touch->ended(0, {2, 2});
    l->setEnabled(true);
    touch->tap({1, 1});
    EXPECT_EQ(calls, (Calls{"a began", "a began", "a ended"}));
}

TEST_F(TouchDispatchTest, ListenerRemovedInItsOwnCallbackIsSafeAndNeverCalledAgain) {
    auto* self = fixedLogger("self", 1, true);
    self->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("self began");
        // The callback still returns true, but a claim by a listener that is already removed must
        // not bring it the move or the end of the drag.
        dispatcher->removeEventListener(self);
        return true;
    };
    fixedLogger("next", 2, false);
    touch->drag({1, 1}, {2, 2}, 1);
    touch->tap({1, 1});
    // The drag and the tap each give "next" one began. It refuses both, so it logs no moves or
    // ends.
    EXPECT_EQ(calls, (Calls{"self began", "next began", "next began"}));
}

TEST_F(TouchDispatchTest, AddedDuringADispatchHearsFromTheNextEventAndRemovedStopsAtOnce) {
    EventListenerTouchOneByOne* later = nullptr;
    auto* victim = fixedLogger("victim", 3, false);
    auto* first = fixedLogger("first", 1, false);
    first->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("first began");
        // The pointer doubles as a flag, so the listeners are changed during the first tap only.
        if (!later) {
            later = logger("later", false);
            dispatcher->addEventListenerWithFixedPriority(later, 2);
            dispatcher->removeEventListener(victim);
        }
        return false;
    };
    touch->tap({1, 1});
    // The new listener at 2 and the victim at 3 would both have come after the running one. The
    // addition has to wait for the next event, while the removal works within this one.
    EXPECT_EQ(calls, (Calls{"first began"}));
    calls.clear();
    touch->tap({1, 1});
    EXPECT_EQ(calls, (Calls{"first began", "later began"}));
}

TEST_F(TouchDispatchTest, NodeRemovedAndReleasedInsideItsOwnCallbackIsSafe) {
    Node* button = child(scene, "button");
    auto* l = nodeLogger(button, true, true);
    l->onTouchEnded = [&](Touch*, Event*) {
        calls.push_back("button ended");
        // The running listener and its node both lose their registrations here, so the dispatcher
        // must keep what it still uses alive until the callback returns.
        dispatcher->removeEventListenersForNode(button);
        button->removeFromParent();
    };
    fixedLogger("after", 1, true);
    touch->tap({1, 1});
    touch->tap({1, 1});
    director->stepFrames(1);
    // The first tap is swallowed by the button, so "after" hears only the second. The frame
    // stepped in between must also cope with the node being gone.
    EXPECT_EQ(calls, (Calls{"button began", "button ended", "after began", "after ended"}));
}

TEST_F(TouchDispatchTest, StopPropagationEndsTheBeganEvenWithoutAClaim) {
    auto* l = fixedLogger("stopper", 1, false);
    l->onTouchBegan = [&](Touch*, Event* e) {
        calls.push_back("stopper began");
        // Swallowing needs a claim, but this acts on the event itself, so "after" gets no began
        // although this listener returns false.
        e->stopPropagation();
        return false;
    };
    fixedLogger("after", 2, true);
    touch->tap({1, 1});
    EXPECT_EQ(calls, (Calls{"stopper began"}));
}

TEST_F(TouchDispatchTest, RegistrationMistakesAreRefused) {
    auto* l = logger("x", true);
    // The refusals cover priority 0, a null node, a null listener and a listener that is already
    // registered. They must not spoil the listener, since the valid add still succeeds, and the
    // final count of 1 shows that none of them was stored.
    EXPECT_FALSE(dispatcher->addEventListenerWithFixedPriority(l, 0));
    EXPECT_FALSE(dispatcher->addEventListenerWithSceneGraphPriority(l, nullptr));
    EXPECT_FALSE(dispatcher->addEventListenerWithFixedPriority(nullptr, 1));
    EXPECT_TRUE(dispatcher->addEventListenerWithFixedPriority(l, 1));
    EXPECT_FALSE(dispatcher->addEventListenerWithFixedPriority(l, 2));
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
}

} // namespace

namespace {

using namespace engine;
using enginetest::Calls;

// A listener whose callback holds the last reference to a node that has a
// listener of its own: dropping the first destroys the node, whose destructor
// removes the second from the same dispatcher.
class LastReferenceTest : public enginetest::InputFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(LastReferenceTest, ListenerHoldingTheLastReferenceToAListenedNodeCanBeRemoved) {
    const bool fromItsOwnCallback = GetParam();
    bool gone = false;
    // Reports its own destruction through a flag that lives outside the node, so the flag can
    // still be read afterwards.
    struct Watched : Node {
        bool* gone = nullptr;
        ~Watched() override { *gone = true; }
    };
    RefPtr<Node> node = RefPtr<Node>::adopt(new Watched());
    static_cast<Watched*>(node.get())->gone = &gone;
    dispatcher->addEventListenerWithSceneGraphPriority(logger("node", false), node.get());
    auto* holder = logger("holder", false);
    // The callback never uses node, but its captured copy is what keeps the node alive. Once the
    // local pointer is cleared below, that copy is the last reference.
    holder->onTouchBegan = [this, node, holder](Touch*, Event*) {
        calls.push_back("holder began");
        dispatcher->removeEventListener(holder);
        return false;
    };
    node = nullptr;
    dispatcher->addEventListenerWithFixedPriority(holder, 1);
    fixedLogger("after", 2, false);
    // References still waiting in the pool would otherwise delay the destruction past the check
    // that follows the removal.
    AutoreleasePool::instance().drain(); // the dispatcher holds the listeners alone
    EXPECT_FALSE(gone);
    // The removal happens either while the dispatcher is calling the holder or with no dispatch
    // under way. In both cases the node must be gone straight afterwards.
    if (fromItsOwnCallback) {
        touch->tap({1, 1});
    } else {
        dispatcher->removeEventListener(holder);
    }
    EXPECT_TRUE(gone);
    // One removal took two listeners away, the holder's and the node's, and leaves "after".
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    touch->tap({1, 1});
    // The node was never put in the scene, so its own listener logs nothing even while it exists.
    // Removal from the callback takes an extra tap, hence the second "after began".
    EXPECT_EQ(calls, (fromItsOwnCallback ? Calls{"holder began", "after began", "after began"} : Calls{"after began"}));
}

INSTANTIATE_TEST_SUITE_P(Touch, LastReferenceTest, ::testing::Bool());

} // namespace
