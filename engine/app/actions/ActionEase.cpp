/*
 * Drives an inner action with reshaped progress: start, update and stop are passed on to it, and
 * update runs t through ease() on the way. These calls dereference the inner action, so
 * initWithAction has to succeed first.
 */
#include "engine/app/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        logError("ease: null action");
        return false;
    }
    inner_ = action;
    setInnerStep(action);
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    // The two ends bypass ease(), so rounding in a curve cannot shift the first or last value.
    const float eased = t == 0.0f ? 0.0f : t == 1.0f ? 1.0f : ease(t);
    inner_->update(eased);
}

void ActionEase::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

} // namespace engine
