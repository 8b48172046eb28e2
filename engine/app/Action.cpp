/*
 * Holds the default behaviour that concrete actions build on: target bookkeeping, the elapsed-time
 * clock of intervals and the one-shot flag of instants. Both kinds of step funnel into update(t),
 * so a subclass usually supplies only that and its start values.
 */
#include "engine/app/Action.h"

#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <typeinfo>

namespace engine {

Action* Action::reverse() const {
    // typeid on the object yields its concrete class, so the log names the real action even when a
    // subclass's reverse() forwards here.
    logError("%s has no reverse", typeid(*this).name());
    return nullptr;
}

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    Action::reverse();
    return nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(duration, 0.0f);
    elapsed_ = 0.0;
    return true;
}

bool ActionInterval::isDone() const { return Scheduler::isDue(elapsed_, static_cast<double>(duration_)); }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += static_cast<double>(dt);
    float t = 1.0f;
    // Divides only while unfinished, which keeps a zero duration out of the divisor.
    if (!isDone()) t = static_cast<float>(std::clamp(elapsed_ / static_cast<double>(duration_), 0.0, 1.0));
    update(t);
}

ActionInterval* ActionInterval::reverse() const {
    Action::reverse();
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Cleared on each start so that a finished action can run again.
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

ActionInstant* ActionInstant::reverse() const {
    Action::reverse();
    return nullptr;
}

} // namespace engine
