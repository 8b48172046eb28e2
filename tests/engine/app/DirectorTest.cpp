/*
 * Steps a Director one frame at a time and checks what happens in a frame and in which order.
 * Scene requests such as runWithScene and replaceScene are only noted when made and take effect in
 * the next mainLoop, so the tests look at the state both before and after that call. JournalScene
 * and the tests' lambdas append lines to one journal, and take returns and empties it, so each
 * comparison covers only what happened since the last one.
 */
#include "engine/app/Director.h"

#include "engine/app/DirectorFixture.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Director;
using engine::Node;
using engine::Scene;

// A scene that writes its lifecycle and updates into a shared journal.
class JournalScene : public Scene {
public:
    // The journal is borrowed and must outlive the scene, whose destructor still writes to it.
    // Updates are scheduled here but arrive only once the scene is running.
    static JournalScene* create(std::string name, std::vector<std::string>* journal) {
        auto* s = engine::makeAutoreleased<JournalScene>();
        s->setName(std::move(name));
        s->journal_ = journal;
        s->scheduleUpdate();
        return s;
    }
    ~JournalScene() override {
        // The pointer is null until create has set it, so a scene built any other way can still be
        // destroyed.
        if (journal_) journal_->push_back(getName() + " destroyed");
    }
    void onEnter() override {
        journal_->push_back(getName() + " enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal_->push_back(getName() + " entered");
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        // The base class goes first here and in cleanup, while the enter callbacks write their
        // line first, so the lines enclose the base class's work.
        Scene::onExit();
        journal_->push_back(getName() + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        journal_->push_back(getName() + " cleanup");
    }
    void update(float) override { journal_->push_back(getName() + " update"); }
    // An ordinary method that the engine doesn't call; a test uses it for work done on a scene
    // before it enters.
    void setUp() { journal_->push_back(getName() + " setup"); }

private:
    std::vector<std::string>* journal_ = nullptr;
};

class DirectorTest : public enginetest::DirectorFixture {
protected:
    // Outlives TearDown, so scenes destroyed by the reset there can still write to it.
    std::vector<std::string> journal;
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(DirectorTest, TheFirstSceneEntersOnTheNextFrameAndIsUpdatedFromThen) {
    JournalScene* a = JournalScene::create("a", &journal);
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getNextScene(), a);
    director->mainLoop();
    EXPECT_EQ(take(), (Lines{"a enter", "a entered", "a update"}));
    EXPECT_EQ(director->getRunningScene(), a);
}

// The new scene can be prepared after replaceScene because nothing enters until the next frame.
// That frame takes the old scene all the way to its destructor before the new one enters, so the
// two are not active together.
TEST_F(DirectorTest, ReplaceTakesEffectNextFrameOldExitsBeforeNewEntersAndSetUpRunsFirst) {
    director->runWithScene(JournalScene::create("a", &journal));
    director->mainLoop();
    take();
    JournalScene* b = JournalScene::create("b", &journal);
    director->replaceScene(b);
    b->setUp();
    EXPECT_EQ(director->getRunningScene()->getName(), "a");
    EXPECT_FALSE(b->isRunning());
    director->mainLoop();
    EXPECT_EQ(take(), (Lines{"b setup", "a exit", "a cleanup", "a destroyed", "b enter", "b entered", "b update"}));
}

TEST_F(DirectorTest, TwoReplacesBeforeAFrameShowOnlyTheLast) {
    director->runWithScene(JournalScene::create("a", &journal));
    director->mainLoop();
    take();
    director->replaceScene(JournalScene::create("b", &journal));
    director->replaceScene(JournalScene::create("c", &journal));
    director->mainLoop();
    // The middle scene never enters, so its destructor is its only line. That line comes last
    // because the autorelease pool holds the scene until the end of the frame.
    EXPECT_EQ(take(), (Lines{"a exit", "a cleanup", "a destroyed", "c enter", "c entered", "c update", "b destroyed"}));
}

// A pushed-over scene exits but is neither cleaned up nor destroyed, so it can enter again later.
// The popped scene goes through all three before the one below comes back.
TEST_F(DirectorTest, PushKeepsTheSceneBelowWithoutCleanupAndPopBringsItBack) {
    JournalScene* a = JournalScene::create("a", &journal);
    director->runWithScene(a);
    director->mainLoop();
    take();
    director->pushScene(JournalScene::create("shop", &journal));
    director->mainLoop();
    EXPECT_EQ(take(), (Lines{"a exit", "shop enter", "shop entered", "shop update"}));
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    director->popScene();
    director->mainLoop();
    EXPECT_EQ(take(), (Lines{"shop exit", "shop cleanup", "shop destroyed", "a enter", "a entered", "a update"}));
    EXPECT_EQ(director->getRunningScene(), a);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector) {
    director->runWithScene(JournalScene::create("a", &journal));
    director->mainLoop();
    take();
    director->popScene();
    EXPECT_TRUE(director->hasEnded());
    // Two frames, to show that the ended director adds nothing after the last scene's teardown.
    director->stepFrames(2);
    EXPECT_EQ(take(), (Lines{"a exit", "a cleanup", "a destroyed"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

// The second call is refused although the first scene is still waiting to enter, and so is a null
// scene. The log holds one message for each refusal.
TEST_F(DirectorTest, RunWithSceneTwiceIsRefused) {
    engine::LogCapture log;
    director->runWithScene(JournalScene::create("a", &journal));
    director->runWithScene(JournalScene::create("b", &journal));
    director->runWithScene(nullptr);
    director->mainLoop();
    EXPECT_EQ(director->getRunningScene()->getName(), "a");
    EXPECT_EQ(log.count("runWithScene"), 2u);
}

TEST_F(DirectorTest, NotificationNodeIsEnteredUpdatedAndKeptAcrossSceneChanges) {
    director->runWithScene(JournalScene::create("a", &journal));
    engine::Layer* overlay = engine::Layer::create();
    int updates = 0;
    overlay->schedule([&](float) { ++updates; }, "tick");
    director->setNotificationNode(overlay);
    EXPECT_FALSE(overlay->isRunning());
    director->mainLoop();
    EXPECT_TRUE(overlay->isRunning());
    EXPECT_EQ(updates, 1);
    director->replaceScene(JournalScene::create("b", &journal));
    director->stepFrames(2);
    EXPECT_TRUE(overlay->isRunning());
    // One tick from the first frame and two from these, so the overlay is updated even in the
    // frame that changes the scene.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(director->getNotificationNode(), overlay);
}

TEST_F(DirectorTest, NotificationNodeIsDrawnAboveTheScene) {
    Scene* scene = startScene();
    Node* inScene = Node::create();
    inScene->setName("scene child");
    // The high order of 1000 counts only among the scene's own children and must not lift this
    // node over the overlay.
    scene->addChild(inScene, 1000);
    Node* overlay = Node::create();
    overlay->setName("overlay");
    director->setNotificationNode(overlay);
    std::vector<std::string> order;
    director->walkInDrawingOrder([&](Node* n) { order.push_back(n->getName()); });
    EXPECT_EQ(order.back(), "overlay");
    EXPECT_EQ(order[order.size() - 2], "scene child");
}

TEST_F(DirectorTest, ClearingTheNotificationNodeExitsAndCleansItUpAtOnce) {
    startScene();
    bool alive = true;
    struct Overlay : Node {
        bool* alive = nullptr;
        ~Overlay() override { *alive = false; }
    };
    auto* overlay = new Overlay();
    overlay->alive = &alive;
    int ticks = 0;
    overlay->schedule([&](float) { ++ticks; }, "tick");
    director->setNotificationNode(overlay);
    // The director now holds the only reference, so clearing the notification node destroys the
    // overlay within that call, before another frame runs.
    overlay->release();
    director->mainLoop();
    director->setNotificationNode(nullptr);
    EXPECT_FALSE(alive);
    director->stepFrames(2);
    // The one tick came from the frame before the overlay was cleared; its timer must not fire in
    // the two that follow.
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, TaskQueueRunsAtFrameStartAndPostsFromTasksWaitAFrame) {
    JournalScene* a = JournalScene::create("a", &journal);
    director->runWithScene(a);
    director->mainLoop();
    take();
    director->getTaskQueue()->post([&] {
        journal.push_back("task");
        // Posted while the queue is being run, this task is left for the next frame, so a task
        // that keeps posting itself can't hold a frame up forever.
        director->getTaskQueue()->post([&] { journal.push_back("task from task"); });
    });
    director->mainLoop();
    EXPECT_EQ(take(), (Lines{"task", "a update"}));
    director->mainLoop();
    EXPECT_EQ(take(), (Lines{"task from task", "a update"}));
}

// The condition is met after 5 of the 100 allowed frames, and stepping ends there. The second call
// uses up its 3 frames and reports false, which brings the count to 8.
TEST_F(DirectorTest, StepUntilStopsAsSoonAsTheConditionHoldsOrTheFramesRunOut) {
    Scene* scene = startScene();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    EXPECT_TRUE(director->stepUntil([&] { return ticks == 5; }, 100));
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(director->stepUntil([] { return false; }, 3));
    EXPECT_EQ(ticks, 8);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    director->runWithScene(JournalScene::create("a", &journal));
    director->mainLoop();
    take();
    director->stopAnimation();
    director->stepFrames(3);
    EXPECT_TRUE(journal.empty());
    // Frames requested while stopped aren't counted either; the 1 is the frame that entered the
    // scene.
    EXPECT_EQ(director->getTotalFrames(), 1u);
    director->startAnimation();
    director->mainLoop();
    EXPECT_EQ(take(), (Lines{"a update"}));
}

TEST_F(DirectorTest, FixedClockStepsExactlyOneSixtieth) {
    float seen = 0;
    Scene* scene = startScene();
    scene->schedule([&](float dt) { seen = dt; }, "dt");
    director->mainLoop();
    EXPECT_EQ(seen, 0.016666668f);
    EXPECT_EQ(director->getDeltaTime(), 0.016666668f);
    director->setTimeScale(0.5f);
    director->mainLoop();
    // The callback receives the scaled step. Halving a float is exact here, so strict equality
    // holds.
    EXPECT_EQ(seen, 0.016666668f * 0.5f);
    EXPECT_EQ(director->getScheduler()->getTimeScale(), 0.5f);
}

TEST_F(DirectorTest, RealClockCountsTheFirstFrameAsZero) {
    director->setClock(Director::Clock::Real);
    director->mainLoop();
    // There is no earlier frame to measure from, so the first step is zero and not some arbitrary
    // span.
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    director->mainLoop();
    // Zero is allowed, since two frames can fall within one tick of the clock.
    EXPECT_GE(director->getDeltaTime(), 0.0f);
}

// Both callbacks run in the same frame, the first creating the object and the second checking it.
// It must survive between them and be gone when mainLoop returns, with the pool empty.
TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    Scene* scene = startScene();
    bool alive = false;
    bool aliveInLaterCallback = false;
    struct Temp : Node {
        bool* alive = nullptr;
        ~Temp() override { *alive = false; }
    };
    scene->scheduleOnce(
        [&](float) {
            auto* temp = new Temp();
            temp->alive = &alive;
            alive = true;
            temp->autorelease();
        },
        0.0f, "make");
    scene->scheduleOnce([&](float) { aliveInLaterCallback = alive; }, 0.0f, "check");
    director->mainLoop();
    EXPECT_TRUE(aliveInLaterCallback);
    EXPECT_FALSE(alive);
    EXPECT_EQ(engine::AutoreleasePool::instance().size(), 0u);
}

TEST_F(DirectorTest, ResetReleasesScenesAndTheNextInstanceStartsClean) {
    director->runWithScene(JournalScene::create("a", &journal));
    director->mainLoop();
    take();
    // The running scene is torn down inside this call, without another frame.
    Director::resetInstance();
    EXPECT_EQ(take(), (Lines{"a exit", "a cleanup", "a destroyed"}));
    // Unlike getInstance, this lookup doesn't create a director, so it can show that none is left.
    EXPECT_EQ(Director::instanceIfExists(), nullptr);
    Director* fresh = Director::getInstance();
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    EXPECT_EQ(fresh->getTotalFrames(), 0u);
    // The fixture's pointer still refers to the destroyed director until it is replaced here.
    director = fresh;
}

TEST_F(DirectorTest, WinSizeFollowsTheDesignResolution) {
    EXPECT_EQ(director->getWinSize(), engine::Size(1280, 720));
    engine::GLView* view = engine::GLView::createWithFrameSize("Quillmere", engine::Size(1920, 1200));
    // The window allows scales of 1920 / 1280 = 1.5 and 1200 / 720 = 1.67. ShowAll takes the
    // smaller, so the whole design area fits and its visible size stays 1280 by 720 with the
    // origin at zero.
    view->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
    director->setOpenGLView(view);
    // Drained before the view is read back, so a reference in the pool can't be what keeps it
    // alive.
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "Quillmere");
    EXPECT_EQ(director->getWinSize(), engine::Size(1280, 720));
    EXPECT_EQ(director->getVisibleSize(), engine::Size(1280, 720));
    EXPECT_EQ(director->getVisibleOrigin(), engine::Vec2(0, 0));
    EXPECT_EQ(Scene::create()->getContentSize(), engine::Size(1280, 720));
}

} // namespace
