#pragma once
// The frame loop and the scenes it shows.
//
// One frame (mainLoop), in this order:
//   1. the frame's dt: exactly kFixedStep with the fixed clock, or the real
//      time since the previous frame (the first frame after start or
//      startAnimation counts 0);
//   2. the main-thread task queue: everything posted before this point;
//   3. the scene change asked for since the last frame, if any: the old scene
//      gets onExitTransitionDidStart and onExit (and cleanup unless it stays
//      on the scene stack below a pushed one), then the new scene onEnter and
//      onEnterTransitionDidFinish. So a scene handed over with replaceScene is
//      not running until the next frame, and calls made on it right after the
//      hand-over run before its onEnter;
//   4. the notification node is entered if it is not running yet;
//   5. the scheduler (actions first, then updates by priority, then timers);
//   6. drawing: the running scene, then the notification node above it;
//   7. the autorelease pool is drained.
// While the animation is stopped (the application is in the background),
// mainLoop does nothing.
//
// Scene stack: runWithScene starts it; replaceScene swaps its top; pushScene
// puts a scene above the running one (which exits without cleanup and enters
// again when the pushed scene is popped); popScene drops the top (popping the
// last scene ends the director, as end() does). Several requests before one
// frame combine: the frame shows the resulting top of the stack.
//
// Main thread only, except getTaskQueue()->post, which any thread may call.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TaskQueue;

class Director {
public:
    static constexpr float kFixedStep = 0.016666668f;
    enum class Clock { Fixed, Real };

    static Director* getInstance();
    // Ends the current director (scenes and the notification node exit, clean
    // up and are released, the pool is drained) so the next getInstance()
    // starts fresh. For tests and the host's shutdown.
    static void resetInstance();
    // The director if one exists; never creates one.
    static Director* instanceIfExists();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TaskQueue* getTaskQueue() const { return taskQueue_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // --- view -----------------------------------------------------------------
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    // The design resolution (the view's, or the default frame size).
    Size getWinSize() const;
    Vec2 getVisibleOrigin() const;
    Size getVisibleSize() const;
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return animationInterval_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    // --- scenes ---------------------------------------------------------------
    // Logged and ignored when a scene already runs or is waiting to (use
    // replaceScene), or when the scene is null.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    // Clears the scene stack; the next frame exits the running scene and the
    // notification node, and frames do nothing from then on.
    void end();
    bool hasEnded() const { return ended_; }
    Scene* getRunningScene() const { return runningScene_; }
    // The scene the next frame will run (the top of the stack).
    Scene* getNextScene() const;
    size_t getSceneStackSize() const { return stack_.size(); }

    // Entered at the next frame, updated and drawn above every scene, kept
    // across scene changes. Replacing or clearing it exits and cleans up the
    // old one at once.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_; }

    // --- loop -----------------------------------------------------------------
    void setClock(Clock clock) { clock_ = clock; }
    Clock getClock() const { return clock_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // The scheduler's time scale.
    void setTimeScale(float scale);
    float getTimeScale() const;

    void mainLoop();
    // Runs `frames` frames with the clock as set (tests use the fixed clock).
    void stepFrames(unsigned frames);
    // Runs frames until `done` holds (checked before each frame), at most
    // `maxFrames` of them; true when `done` held.
    bool stepUntil(const std::function<bool()>& done, unsigned maxFrames);
    unsigned long long getTotalFrames() const { return totalFrames_; }
    // The dt of the frame running or last run, before the time scale.
    float getDeltaTime() const { return deltaTime_; }

    // Calls `fn` for every visible node in drawing order, running scene first,
    // then the notification node; the last call is the topmost node.
    void walkInDrawingOrder(const std::function<void(Node*)>& fn) const;

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    float computeDeltaTime();
    void applySceneChange();
    void exitScene(Scene* scene, bool cleanup);
    void shutdown();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TaskQueue> taskQueue_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;

    GLView* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    bool displayStats_ = false;
    float animationInterval_ = kFixedStep;

    std::vector<Scene*> stack_;
    Scene* runningScene_ = nullptr;
    Node* notificationNode_ = nullptr;
    bool ended_ = false;

    Clock clock_ = Clock::Fixed;
    bool animating_ = true;
    bool restartClock_ = true;
    double lastFrameTime_ = 0.0;
    float deltaTime_ = 0.0f;
    unsigned long long totalFrames_ = 0;
};

} // namespace engine
