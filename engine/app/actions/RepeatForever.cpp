#include "engine/app/actions/RepeatForever.h"

#include "engine/app/actions/ActionSupport.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// A frame far longer than the inner action still does a bounded amount of
// work; the rest of its time is dropped.
constexpr int kMaxRoundsPerStep = 64;
} // namespace

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return makeAutoreleased<RepeatForever>(&RepeatForever::initWithAction, action);
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        logError("RepeatForever: null action");
        return false;
    }
    inner_ = action;
    setInnerStep(action);
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    for (int round = 0; round < kMaxRoundsPerStep && inner_->isDone(); ++round) {
        if (!actions::canContinue(target_)) return;
        const float overrun = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length action runs once per frame, not in a tight loop.
        if (inner_->getDuration() <= 0.0f || overrun <= 0.0f) return;
        inner_->step(overrun);
    }
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

} // namespace engine
