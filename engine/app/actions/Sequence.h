#pragma once
// Runs actions one after another; its duration is the sum of theirs.
//
// Each action starts when the one before it has ended, so a MoveBy reads the
// position the previous action left. A frame that passes the end of an action
// finishes it (its update(1): it lands exactly) before the next one starts
// with the rest of that frame's time; instant actions in a row all run in the
// frame that reaches them. When a callback in the sequence removes the node
// from the stage, the sequence advances no further.
//
//   node->runAction(Sequence::create({MoveBy::create(0.3f, {0, 40}), DelayTime::create(0.7f),
//                                     FadeOut::create(0.3f), RemoveSelf::create()}));

#include "engine/app/actions/ActionList.h"

#include <vector>

namespace engine {

class Sequence : public ActionList {
public:
    // Null (logged) when an action is null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Sequence* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    Sequence* clone() const override;
    // The reversed actions in the opposite order; null when one has no reverse.
    Sequence* reverse() const override;

private:
    // Makes the action at `index` (or none, past the last) the current one.
    void enter(size_t index);

    // The current action and its span, kept beside the index: a frame inside
    // one action reads neither list (the sequence steps every frame, the
    // lists are read only at an action's end).
    FiniteTimeAction* currentAction_ = nullptr;
    double currentBegin_ = 0.0;
    double currentEnd_ = 0.0;
    double total_ = 0.0;
    size_t current_ = 0;
    bool currentStarted_ = false;
    // When each action ends, from the sequence's start.
    std::vector<double> ends_;
};

} // namespace engine
