/*
 * Wraps one action and scales the time passed to it; start, stop and completion follow the inner
 * action. The speed is held at 0 or above by both initWithAction and setSpeed.
 */
#include "engine/app/actions/Speed.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Speed* Speed::create(Action* action, float speed) {
    return makeAutoreleased<Speed>(&Speed::initWithAction, action, speed);
}

bool Speed::initWithAction(Action* action, float speed) {
    if (!action) {
        logError("Speed: null action");
        return false;
    }
    if (speed < 0.0f) {
        logError("Speed: negative speed %g", static_cast<double>(speed));
        return false;
    }
    inner_ = action;
    setInnerStep(action);
    speed_ = speed;
    return true;
}

// A refused value leaves the previous speed in force.
void Speed::setSpeed(float speed) {
    if (speed < 0.0f) {
        logError("Speed: negative speed %g", static_cast<double>(speed));
        return;
    }
    speed_ = speed;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

// At speed 2 a frame of 0.1 s advances the inner action by 0.2 s.
void Speed::step(float dt) { inner_->step(dt * speed_); }

void Speed::stop() {
    // An inner action without a target is not running, so it is not stopped again.
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

Speed* Speed::reverse() const {
    Action* r = inner_->reverse();
    return r ? create(r, speed_) : nullptr;
}

} // namespace engine
