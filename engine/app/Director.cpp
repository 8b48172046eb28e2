/*
 * Drives the game frame by frame and owns the scene stack, the scheduler, the actions and the
 * event dispatcher. Scene calls change only the stack; the next mainLoop() compares its top with
 * runningScene_ and performs the exit and enter hooks there. The stack and runningScene_ each hold
 * their own reference, so a scene taken off the stack lives on until it has been exited. Ending
 * works the same way: end() empties the stack and sets a flag, and the following mainLoop() does
 * the teardown.
 */
#include "engine/app/Director.h"

#include "engine/app/ActionManager.h"
#include "engine/app/GLView.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/base/SingletonRegistry.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

// Deliberately never destroyed at exit: game singletons torn down by static
// destructors may still reach the director. resetInstance() deletes it.
Director* g_director = nullptr;

double nowSeconds() {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is changed, so frame times stay true.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

Director* Director::getInstance() {
    if (g_director == nullptr) g_director = new Director();
    return g_director;
}

Director* Director::instanceIfExists() { return g_director; }

void Director::resetInstance() {
    if (g_director == nullptr) return;
    g_director->shutdown();
    delete g_director;
    g_director = nullptr;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      taskQueue_(std::make_unique<TaskQueue>()), eventDispatcher_(std::make_unique<EventDispatcher>(this)) {
    // The callback holds a bare pointer, so the manager must be alive whenever the scheduler runs
    // it.
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, static_cast<const void*>(actions),
                               Scheduler::kPrioritySystem, false);
}

Director::~Director() {
    // Nodes still alive after this point must not reach this director.
    if (g_director == this) g_director = nullptr;
    // The dispatcher goes first, after the scenes (resetInstance() ended them): its
    // listeners may hold the last references to nodes.
    eventDispatcher_.reset();
    if (view_) view_->release();
}

void Director::shutdown() {
    // Scenes are released while this director is still current, so their
    // nodes unschedule from it as they go.
    ended_ = true;
    // This drops only the stack's references; the running scene has one more and is exited below.
    for (Scene* s : stack_) s->release();
    stack_.clear();
    if (runningScene_) {
        // The slot is emptied first, so exit hooks that look at the director find no running
        // scene.
        Scene* old = std::exchange(runningScene_, nullptr);
        exitScene(old, true);
        old->release();
    }
    setNotificationNode(nullptr);
    // Autoreleased objects from the teardown go now, while the director can still be reached by
    // their destructors.
    AutoreleasePool::instance().drain();
    taskQueue_->clear();
}

// --- view -------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size(GLView::kDefaultWidth, GLView::kDefaultHeight);
}

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }

void Director::setAnimationInterval(float seconds) {
    if (seconds <= 0.0f) {
        logError("Director: animation interval %g refused", seconds);
        return;
    }
    animationInterval_ = seconds;
}

// --- scenes -----------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        logError("Director::runWithScene: null scene");
        return;
    }
    // Both are checked because the stack can be empty while the old scene still runs, as between
    // end() and the next frame.
    if (!stack_.empty() || runningScene_) {
        logError("Director::runWithScene: a scene is already running; use replaceScene");
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        logError("Director::replaceScene: null scene");
        return;
    }
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    // Retaining before releasing keeps the scene alive when it replaces itself. A scene replaced
    // before the next frame is released without ever being entered.
    scene->retain();
    stack_.back()->release();
    stack_.back() = scene;
}

void Director::pushScene(Scene* scene) {
    if (scene == nullptr) {
        logError("Director::pushScene: null scene");
        return;
    }
    if (ended_) {
        logError("Director: scene handed over after end(); ignored");
        return;
    }
    scene->retain();
    stack_.push_back(scene);
}

void Director::popScene() {
    // Popping the last scene ends the director instead of leaving an empty stack.
    if (stack_.size() <= 1) {
        end();
        return;
    }
    stack_.back()->release();
    stack_.pop_back();
}

void Director::end() {
    ended_ = true;
    for (Scene* s : stack_) s->release();
    stack_.clear();
}

Scene* Director::getNextScene() const { return stack_.empty() ? nullptr : stack_.back(); }

void Director::setNotificationNode(Node* node) {
    if (node == notificationNode_) return;
    if (node) node->retain();
    // The new node is in place before the old one's exit hooks run. It is not entered here;
    // mainLoop() does that on its next pass.
    Node* old = std::exchange(notificationNode_, node);
    if (old) {
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
        old->release();
    }
}

void Director::exitScene(Scene* scene, bool cleanup) {
    scene->onExitTransitionDidStart();
    scene->onExit();
    if (cleanup) scene->cleanup();
}

void Director::applySceneChange() {
    Scene* next = getNextScene();
    if (next == runningScene_) return;
    if (Scene* old = runningScene_) {
        // A scene covered by a push is still on the stack, so it exits without cleanup and can be
        // entered again. With A running, pushing B exits A uncleaned; popping B then cleans B up
        // and enters A.
        bool staysBelow = std::find(stack_.begin(), stack_.end(), old) != stack_.end();
        exitScene(old, !staysBelow);
        runningScene_ = nullptr;
        old->release();
    }
    // An exit hook may have asked for yet another scene; take the latest.
    next = getNextScene();
    if (next == nullptr) return;
    // This is the running slot's own reference, apart from the one the stack holds.
    next->retain();
    runningScene_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

// --- loop -------------------------------------------------------------------

void Director::startAnimation() {
    animating_ = true;
    // Makes the next real-time frame report 0 seconds, so time spent before the start does not
    // arrive as one big step.
    restartClock_ = true;
}

void Director::setTimeScale(float scale) { scheduler_->setTimeScale(scale); }

float Director::getTimeScale() const { return scheduler_->getTimeScale(); }

float Director::computeDeltaTime() {
    if (clock_ == Clock::Fixed) return kFixedStep;
    double now = nowSeconds();
    float dt = restartClock_ ? 0.0f : static_cast<float>(std::max(0.0, now - lastFrameTime_));
    lastFrameTime_ = now;
    restartClock_ = false;
    return dt;
}

void Director::mainLoop() {
    if (!animating_) return;
    if (ended_) {
        // After shutdown() both slots are null, so later calls just return.
        if (runningScene_ || notificationNode_) shutdown();
        return;
    }
    deltaTime_ = computeDeltaTime();
    // Tasks run ahead of the scene change, so a scene requested by a task is entered in this same
    // frame. One requested during the scheduler update below waits for the next frame.
    taskQueue_->runPending();
    applySceneChange();
    if (notificationNode_ && !notificationNode_->isRunning()) {
        RefPtr<Node> keep(notificationNode_);
        notificationNode_->onEnter();
        notificationNode_->onEnterTransitionDidFinish();
    }
    scheduler_->update(deltaTime_);
    if (renderer_) renderer_->beginFrame();
    if (runningScene_) runningScene_->visit(renderer_, Camera::viewTransform(runningScene_));
    if (notificationNode_) notificationNode_->visit(renderer_, AffineTransform::IDENTITY);
    if (renderer_) renderer_->endFrame();
    // Drained after drawing, so objects autoreleased during the updates last through the frame
    // that uses them.
    AutoreleasePool::instance().drain();
    ++totalFrames_;
}

void Director::stepFrames(unsigned frames) {
    // Counts calls, not drawn frames: before startAnimation() or after the end these passes draw
    // nothing.
    for (unsigned i = 0; i < frames; ++i) mainLoop();
}

bool Director::stepUntil(const std::function<bool()>& done, unsigned maxFrames) {
    for (unsigned i = 0; i < maxFrames; ++i) {
        // Tested before each frame, so a condition that already holds costs no frame. With
        // maxFrames 3 it is tested up to four times, the last one after the third frame.
        if (done()) return true;
        mainLoop();
    }
    return done();
}

void Director::walkInDrawingOrder(const std::function<void(Node*)>& fn) const {
    // Same order as in mainLoop(): the notification node comes last because it is drawn over the
    // scene.
    if (runningScene_) runningScene_->walkInDrawingOrder(fn);
    if (notificationNode_) notificationNode_->walkInDrawingOrder(fn);
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::Director", engine::ResetRank::kApp,
                                                        &engine::Director::resetInstance};
