/*
 * Plays an inner action several times within one progress range. Each update works out how many
 * rounds are due, lets finishRound complete those still owed, then gives the current round the
 * remaining progress. completed_ and innerRunning_ carry the position from one update to the next.
 */
#include "engine/app/actions/Repeat.h"

#include "engine/app/actions/ActionSupport.h"
#include "engine/base/Log.h"

#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return makeAutoreleased<Repeat>(&Repeat::initWithAction, action, times);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logError("Repeat: null action");
        return false;
    }
    inner_ = action;
    setInnerStep(action);
    times_ = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

// Ends one round, starting it first if a long frame skipped it entirely. False tells update to go
// no further.
bool Repeat::finishRound() {
    if (!innerRunning_) {
        innerRunning_ = true;
        inner_->startWithTarget(target_);
    }
    inner_->update(1.0f);
    // The inner update may have stopped this repeat, and stop() has then stopped the inner action
    // too.
    if (!target_) return false;
    inner_->stop();
    innerRunning_ = false;
    ++completed_;
    return actions::canContinue(target_);
}

void Repeat::update(float t) {
    const double length = inner_->getDuration();
    // At the end, or with an inner action of no length, all rounds are due at once.
    unsigned due = times_;
    if (t < 1.0f && length > 0.0) {
        const double now = static_cast<double>(t) * length * times_;
        due = std::min(times_, static_cast<unsigned>(std::floor(now / length)));
    }
    while (completed_ < due) {
        if (!finishRound()) return;
    }
    if (completed_ >= times_ || !target_) return;
    if (!innerRunning_) {
        innerRunning_ = true;
        inner_->startWithTarget(target_);
    }
    const double now = static_cast<double>(t) * length * times_;
    // With 3 rounds of 2 seconds, t = 0.5 is second 3: one round is complete and the next gets 3 /
    // 2 - 1 = 0.5.
    inner_->update(static_cast<float>(now / length - completed_));
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

} // namespace engine
