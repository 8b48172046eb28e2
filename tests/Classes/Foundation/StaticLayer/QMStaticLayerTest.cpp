/*
 * Follows a dialog layer through opening, closing and removal, and checks the order of its hooks,
 * its touches, its observers and its optional blur. A probe dialog writes each hook and callback
 * into a log, returns the opening and closing lengths a test gives it, and counts the touches it
 * gets. Tests step frames at 1/60 s, often stopping one frame before a length has passed and then
 * taking one more. Touch blocking is shared by all layers, so counters above and below the dialog
 * show who gets a tap.
 */
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Shader/BlurEffect.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchInjector.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/SceneFixture.h"
#include "support/TouchCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The probe observes this id from onStaticEnter to onStaticExit, so its observer count tells how
// many probes are entered.
constexpr int kProbeEvent = 9001;

// A dialog that writes down every hook and callback, registers one observer
// while it is entered, and claims the touches that reach it.
class ProbeLayer : public QMStaticLayer {
public:
    // The log pointer is copied into the callbacks and the layer, so the log has to outlive both.
    // A length of zero means that the opening or closing is complete within the call.
    static ProbeLayer* create(std::vector<std::string>* log, float openLength = 0, float closeLength = 0) {
        auto* layer = engine::makeAutoreleased<ProbeLayer>();
        layer->log_ = log;
        layer->openLength_ = openLength;
        layer->closeLength_ = closeLength;
        layer->setBeforeOpenCallback([log] { log->push_back("beforeOpen"); });
        layer->setAfterOpenCallback([log] { log->push_back("afterOpen"); });
        layer->setBeforeCloseCallback([log] { log->push_back("beforeClose"); });
        layer->setAfterCloseCallback([log] { log->push_back("afterClose"); });
        return layer;
    }

    // Returning true claims the touch. The counter goes up just for touches that get past the
    // layer's children and any blocking.
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++touches;
        return true;
    }
    void onEvent(int, void*) { log_->push_back("event"); }

    int touches = 0;

protected:
    void onStaticEnter() override {
        log_->push_back("enter");
        ObserverCenter::getInstance()->addObserver(this, &ProbeLayer::onEvent, kProbeEvent);
    }
    // Has to undo what onStaticEnter registered. The observer counts in the tests show whether the
    // two hooks stay in step.
    void onStaticExit() override {
        log_->push_back("exit");
        ObserverCenter::getInstance()->removeObserver(this, kProbeEvent);
    }
    // The returned value is the length of the opening in seconds, during which touches are
    // blocked.
    float onOpen() override {
        log_->push_back("onOpen");
        return openLength_;
    }
    float onClose() override {
        log_->push_back("onClose");
        return closeLength_;
    }

private:
    std::vector<std::string>* log_ = nullptr;
    float openLength_ = 0;
    float closeLength_ = 0;
};

class StaticLayer : public enginetest::SceneFixture {
protected:
    StaticLayer() : SceneFixture({QM_ASSETS_DIR}) {}

    void SetUp() override {
        // The block is static state and not part of a scene, so one left by an earlier test would
        // swallow the taps of this one. It is lifted again in TearDown for the test that follows.
        VornTools::unblockAllTouch();
        SceneFixture::SetUp();
    }
    void TearDown() override {
        VornTools::unblockAllTouch();
        SceneFixture::TearDown();
    }

    // A node over the whole window at z `z` of the scene that claims and
    // counts the touches reaching it.
    engine::Node* touchCounter(int& count, int z) { return enginetest::addTouchCounter(scene, count, z); }
    // Through the running director's own dispatcher, as a finger would.
    static void tap() { engine::TouchInjector().tap(engine::Vec2(640, 360)); }
    static size_t observers() { return ObserverCenter::getInstance()->observerCount(kProbeEvent); }
    size_t countOf(const std::string& entry) const { return size_t(std::count(log.begin(), log.end(), entry)); }

    std::vector<std::string> log;
};

TEST_F(StaticLayer, ClosedItIsHiddenPausedDimmedAndHearsNothing) {
    int below = 0;
    touchCounter(below, 0);
    ProbeLayer* layer = ProbeLayer::create(&log);
    scene->addChild(layer, 5);
    frames(1);

    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(layer->isRunning());
    EXPECT_EQ(observers(), 0u);
    tap();
    EXPECT_EQ(layer->touches, 0);
    // The closed layer lies above the counter but lets the tap through, so a hidden dialog does
    // not block the screen under it.
    EXPECT_EQ(below, 1);
    ASSERT_NE(layer->getDimMask(), nullptr);
    EXPECT_EQ(layer->getDimMask()->getFillColor(), engine::Color4B(0, 0, 0, 150));
    // Below zero, so that the mask is drawn behind the dialog's own children at their default
    // order.
    EXPECT_EQ(layer->getDimMask()->getLocalZOrder(), -1);
    // Adding a closed layer to a running scene calls none of the hooks; they wait for open.
    EXPECT_TRUE(log.empty());
}

TEST_F(StaticLayer, AnOpeningOfLengthZeroIsCompleteBeforeOpenReturns) {
    int below = 0;
    touchCounter(below, 0);
    ProbeLayer* layer = ProbeLayer::create(&log);
    scene->addChild(layer, 5);

    layer->open();
    // onOpen comes first because its result, the length, decides whether the rest runs at once.
    // With zero, afterOpen has run before open returns, without a single frame.
    EXPECT_EQ(log, (std::vector<std::string>{"onOpen", "beforeOpen", "enter", "afterOpen"}));
    EXPECT_TRUE(layer->isOpen());
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(observers(), 1u);
    tap();
    EXPECT_EQ(layer->touches, 1);
    EXPECT_EQ(below, 0);
}

TEST_F(StaticLayer, ItsOwnChildrenTakeTheirTouchesBeforeTheLayerSwallowsTheRest) {
    ProbeLayer* layer = ProbeLayer::create(&log);
    scene->addChild(layer, 5);
    int button = 0;
    engine::Node* ok = engine::Node::create();
    ok->setContentSize(engine::Size(100, 100));
    ok->setPosition(640, 360);
    layer->addChild(ok);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&button, ok](engine::Touch* t, engine::Event*) {
        // The bounding box is in the parent's coordinates, so the touch is converted to that space
        // before the test. Returning false passes the touch on to the layer.
        if (!ok->getBoundingBox().containsPoint(ok->getParent()->convertToNodeSpace(t->getLocation()))) return false;
        ++button;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, ok);
    layer->open();

    tap();
    // The first tap hits the button at (640, 360) and must not reach the layer. This one misses
    // it, so each count ends at 1.
    engine::TouchInjector().tap(engine::Vec2(100, 100));
    EXPECT_EQ(button, 1);
    EXPECT_EQ(layer->touches, 1);
}

TEST_F(StaticLayer, ATimedOpeningBlocksEveryTouchUntilItsLengthHasPassed) {
    int above = 0;
    ProbeLayer* layer = ProbeLayer::create(&log, 0.5f);
    scene->addChild(layer, 5);
    // Placed above the layer, so nothing but the block can keep a tap from it. Half a second is 30
    // frames: after 29 the tap is lost, after one more it arrives.
    touchCounter(above, 10);

    layer->open();
    frames(29);
    tap();
    EXPECT_EQ(above, 0);
    EXPECT_EQ(layer->touches, 0);
    EXPECT_EQ(countOf("afterOpen"), 0u);
    frames(1);
    EXPECT_EQ(countOf("afterOpen"), 1u);
    tap();
    EXPECT_EQ(above, 1);
}

// A pushed scene stops the layer without closing it, so its observers have to go and come back
// with the scene. That gives three enters (two openings and the return) and two exits (the close
// and the push).
TEST_F(StaticLayer, ObserversFollowTheOpenLayerInAndOutOfTheRunningScene) {
    ProbeLayer* layer = ProbeLayer::create(&log);
    engine::Scene* screen = engine::Scene::create();
    screen->addChild(layer);
    director->replaceScene(screen);
    frames(1);
    EXPECT_EQ(observers(), 0u);

    layer->open();
    EXPECT_EQ(observers(), 1u);
    layer->close();
    EXPECT_EQ(observers(), 0u);
    layer->open();

    // Capturing starts after the second opening, so the lines found come from the push and the
    // pop.
    engine::LogCapture lines;
    director->pushScene(engine::Scene::create());
    frames(1);
    EXPECT_EQ(observers(), 0u);
    EXPECT_TRUE(lines.contains("StaticLayer::onExit"));
    director->popScene();
    frames(1);
    EXPECT_EQ(observers(), 1u);
    EXPECT_TRUE(lines.contains("StaticLayer::onEnter"));
    EXPECT_EQ(countOf("enter"), 3u);
    EXPECT_EQ(countOf("exit"), 2u);
}

// Both open and the start of the scene could enter the layer. It must happen once, or the observer
// would be registered twice.
TEST_F(StaticLayer, OpeningBeforeTheSceneRunsEntersTheLayerOnce) {
    ProbeLayer* layer = ProbeLayer::create(&log);
    engine::Scene* screen = engine::Scene::create();
    screen->addChild(layer);
    layer->open();
    director->replaceScene(screen);
    frames(1);
    EXPECT_EQ(countOf("enter"), 1u);
    EXPECT_EQ(observers(), 1u);
}

TEST_F(StaticLayer, OpenTwiceOpensOnceAndClosingAClosedLayerDoesNothing) {
    ProbeLayer* layer = ProbeLayer::create(&log, 0.5f);
    scene->addChild(layer);
    layer->close();
    EXPECT_TRUE(log.empty());

    layer->open();
    // The first opening is still running here, so the second call must neither ask for a length
    // again nor repeat the callbacks.
    layer->open();
    EXPECT_EQ(countOf("onOpen"), 1u);
    EXPECT_EQ(countOf("beforeOpen"), 1u);
}

struct RemovalCase {
    const char* what;
    float closeLength;
};

class StaticLayerRemoval : public StaticLayer, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(StaticLayerRemoval, CloseToRemoveRunsAfterCloseBeforeLeavingAndExitsOnce) {
    ProbeLayer* layer = ProbeLayer::create(&log, 0, GetParam().closeLength);
    // Removal drops the parent's reference. This one keeps the layer alive so that its parent can
    // still be read afterwards.
    engine::RefPtr<ProbeLayer> keep(layer);
    layer->enableCloseToRemove();
    scene->addChild(layer);
    layer->open();
    bool parentedAtAfterClose = false;
    // Replaces the logging callback, so afterClose does not appear in this log. The layer must
    // still have its parent when the callback runs, which lets a callback use the scene around it.
    layer->setAfterCloseCallback([&] { parentedAtAfterClose = layer->getParent() == scene; });

    layer->close();
    // The closing time in frames plus two to spare: 0.25 s gives 15 + 2 = 17, and an instant close
    // gives 2.
    frames(unsigned(GetParam().closeLength * 60) + 2);
    EXPECT_TRUE(parentedAtAfterClose);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(countOf("exit"), 1u);
    EXPECT_EQ(observers(), 0u);

    // Added after the removal; a tap that arrives proves that the closing left no touch block
    // behind.
    int below = 0;
    touchCounter(below, 0);
    tap();
    EXPECT_EQ(below, 1);
}

INSTANTIATE_TEST_SUITE_P(StaticLayer, StaticLayerRemoval,
                         ::testing::Values(RemovalCase{"AtOnce", 0.0f}, RemovalCase{"Timed", 0.25f}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(StaticLayer, ATimedCloseKeepsTheLayerUntilItEndsThenHidesIt) {
    ProbeLayer* layer = ProbeLayer::create(&log, 0, 0.25f);
    scene->addChild(layer);
    layer->open();
    log.clear();

    layer->close();
    // The hooks that start a closing run within the call. The layer stays open and visible for
    // 0.25 s, 15 frames, so after 14 it is still there and after one more it is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"onClose", "beforeClose"}));
    frames(14);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(layer->isOpen());
    frames(1);
    // afterClose runs before exit, so the layer's observers are still registered during that
    // callback.
    EXPECT_EQ(log, (std::vector<std::string>{"onClose", "beforeClose", "afterClose", "exit"}));
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(layer->isOpen());
    EXPECT_FALSE(layer->isRunning());
    EXPECT_FALSE(layer->getTouchListener()->isEnabled());
}

TEST_F(StaticLayer, ASecondCloseWhileClosingChangesNothing) {
    ProbeLayer* layer = ProbeLayer::create(&log, 0, 0.25f);
    scene->addChild(layer);
    layer->open();
    layer->close();
    frames(5);
    layer->close();
    // Five and ten frames make the 15 of the first close. Had the second call started the time
    // anew, afterClose would not have run yet.
    frames(10);
    EXPECT_EQ(countOf("onClose"), 1u);
    EXPECT_EQ(countOf("beforeClose"), 1u);
    EXPECT_EQ(countOf("afterClose"), 1u);
}

TEST_F(StaticLayer, ClosingDuringTheOpeningDropsItsAfterOpenAndTheNextOpeningWaitsItsFullLength) {
    ProbeLayer* layer = ProbeLayer::create(&log, 0.5f);
    scene->addChild(layer);
    layer->open();
    frames(10);
    layer->close();
    // The opening would have ended at frame 30, and this is frame 40, so its afterOpen was
    // cancelled and not just late.
    frames(30);
    EXPECT_EQ(countOf("afterOpen"), 0u);

    layer->open();
    // A leftover of the first opening could end this one early. One frame short of 30 it must
    // still be waiting.
    frames(29);
    EXPECT_EQ(countOf("afterOpen"), 0u);
    frames(1);
    EXPECT_EQ(countOf("afterOpen"), 1u);
}

TEST_F(StaticLayer, ALayerRemovedDuringItsOpeningReleasesTheTouchBlock) {
    int below = 0;
    touchCounter(below, 0);
    ProbeLayer* layer = ProbeLayer::create(&log, 0.5f);
    scene->addChild(layer, 5);
    layer->open();
    frames(5);
    // The layer leaves after 5 of 30 frames, so its timer will not get to the end. Leaving has to
    // lift the block, or no touch would work again.
    layer->removeFromParent();
    tap();
    EXPECT_EQ(below, 1);
    EXPECT_EQ(observers(), 0u);
}

TEST_F(StaticLayer, BlockingDoesNotNestTheFirstOpeningToEndReleasesBoth) {
    int above = 0;
    ProbeLayer* quick = ProbeLayer::create(&log, 0.5f);
    ProbeLayer* slow = ProbeLayer::create(&log, 1.0f);
    scene->addChild(quick, 5);
    scene->addChild(slow, 6);
    touchCounter(above, 10);
    quick->open();
    slow->open();
    // Thirty frames end the quick opening, while the slow one needs 60. The block is a single
    // switch and not a count, so the tap gets through although the slow layer is still opening.
    frames(30);
    tap();
    EXPECT_EQ(above, 1);
    EXPECT_EQ(countOf("afterOpen"), 1u);
}

TEST_F(StaticLayer, ABlurredLayerBlursItsTargetInsteadOfDimmingAndShowsItAgainOnceClosed) {
    engine::Node* screen = engine::Node::create();
    scene->addChild(screen);
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    ProbeLayer* layer = ProbeLayer::create(&log, 0, 0.25f);
    scene->addChild(layer, 5);

    layer->enableBlur(other, 1);
    BlurEffect* blur = layer->getBlurEffect();
    ASSERT_NE(blur, nullptr);
    // One below the dim mask at -1, so the blur lies behind everything else in the dialog.
    EXPECT_EQ(blur->getLocalZOrder(), -2);
    // A second call retargets the effect that is already there. Another effect would leave two of
    // them hiding and showing nodes.
    layer->enableBlur(screen, 2);
    EXPECT_EQ(layer->getBlurEffect(), blur);
    EXPECT_EQ(blur->getTargetNode(), screen);
    EXPECT_EQ(blur->getKeepLive(), 2);
    EXPECT_FALSE(layer->getDimMask()->isVisible());

    layer->open();
    EXPECT_TRUE(blur->isOpening());
    // The layer opens in zero time, but the blur still takes 0.3 s to grow. The closing below uses
    // the layer's own length of 0.25 s instead, so that both end together.
    EXPECT_FLOAT_EQ(blur->getDuration(), 0.3f);
    frames(5);
    EXPECT_FALSE(screen->isVisible());

    layer->close();
    EXPECT_TRUE(blur->isClosing());
    EXPECT_FLOAT_EQ(blur->getDuration(), 0.25f);
    frames(15);
    EXPECT_FALSE(blur->isClosing());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(layer->getDimMask()->isVisible());

    layer->open();
    // Reopening normally shows the mask; with a blur in place it has to stay hidden, or the screen
    // would be both blurred and dimmed.
    EXPECT_FALSE(layer->getDimMask()->isVisible());
}

TEST_F(StaticLayer, AnInstantCloseOfABlurredLayerDropsTheBlurAtOnce) {
    engine::Node* screen = engine::Node::create();
    scene->addChild(screen);
    ProbeLayer* layer = ProbeLayer::create(&log);
    scene->addChild(layer, 5);
    layer->enableBlur(screen, 1);
    layer->open();
    // Five frames are fewer than the 18 of a 0.3 s blur, so the close arrives while it is still
    // opening.
    frames(5);
    ASSERT_FALSE(screen->isVisible());

    layer->close();
    EXPECT_FALSE(layer->getBlurEffect()->isOpening());
    EXPECT_FALSE(layer->getBlurEffect()->isClosing());
    // No frame has passed since the close. A closing of zero length leaves no time to fade, so the
    // blur ends and the target returns within the call.
    EXPECT_TRUE(screen->isVisible());
}

} // namespace
