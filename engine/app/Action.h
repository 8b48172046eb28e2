#pragma once
// The action framework: timed changes of a node's properties, run by the
// director's ActionManager.
//
// How an action runs
//  - Node::runAction(action) hands the action to the ActionManager, which
//    retains it and calls startWithTarget(node) at once. From the next
//    action-manager update on it calls step(dt) once per frame (dt already
//    scaled by the scheduler's time scale) until isDone(), then calls stop()
//    and releases the action. An action is started on one target at a time;
//    to run the same motion twice, clone() it.
//  - ActionInterval keeps the time elapsed since its start. Every step adds dt
//    (the first step too) and calls update(t) with t = elapsed / duration,
//    clamped to [0, 1]; it is done once elapsed >= duration, and its last
//    update is always update(1), so an action lands exactly on its end value.
//    A zero duration runs update(1) on its first step. Elapsed time is summed
//    in double precision and compared like the scheduler's timers
//    (Scheduler::isDue), so 60 fixed steps of 0.016666668 s complete a
//    one-second action exactly on the 60th frame, and a duration of k steps
//    on the k-th.
//  - ActionInstant does its whole work in update(1) on its first step.
//  - Composites (sequences, repeats, speed, eases) drive their inner actions
//    through startWithTarget / update / step / stop themselves; they are the
//    inner actions' only owner (they retain them) and the ActionManager only
//    sees the outer action.
//  - Actions change the node through its public virtual setters
//    (setPosition, setScaleX, setOpacity, ...), so a subclass that overrides
//    one sees every step.
//  - The target is not retained by the action or the manager; a node's
//    cleanup and destructor remove its actions. While a step runs, the
//    manager keeps both the action and its target alive, so an action may
//    remove (and release) its own node.
//
// Writing a concrete action: derive from ActionInterval (or ActionInstant),
// give it a static create(...) that allocates, calls an init method and
// returns the object autoreleased (null when init fails), record start values
// in startWithTarget (call the base first), apply them in update(t), and
// implement clone() (a fresh autoreleased copy, not started) and, where it
// makes sense, reverse() (an autoreleased action doing the opposite motion).

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // What a step reads of an action lies in its first bytes (the base's
    // time and target, then the class's own state).
    static constexpr size_t kHotBytes = 128;

    // An autoreleased copy that has not been started.
    virtual Action* clone() const = 0;
    // An autoreleased action that undoes this one; null (with a logged error)
    // when the action has no reverse.
    virtual Action* reverse() const;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is removed; clears the target.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies the progress t in [0, 1].
    virtual void update(float t);
    // The inner action this one's next step goes into (a composite's current
    // one), null for none. The action manager follows these links a few
    // actions ahead of their steps and asks the cache for each, one link
    // deeper as the step comes nearer, so a chain of composites (a repeat
    // around a sequence around moves) costs no cache miss per link.
    const Action* getInnerStep() const { return innerStep_; }

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    // The node the action was started on; kept after stop() for the manager.
    Node* getOriginalTarget() const { return originalTarget_; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    // Composites keep it pointing at an action they own, or null.
    void setInnerStep(const Action* inner) { innerStep_ = inner; }

    int tag_ = kInvalidTag;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    const Action* innerStep_ = nullptr;
};

// An action with a duration (possibly zero).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    float duration_ = 0.0f;
};

class ActionInterval : public FiniteTimeAction {
public:
    // Negative durations count as zero.
    bool initWithDuration(float duration);

    float getElapsed() const { return static_cast<float>(elapsed_); }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    double elapsed_ = 0.0;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

private:
    bool done_ = false;
};

} // namespace engine
