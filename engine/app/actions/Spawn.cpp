/*
 * Drives several actions from one progress value, with a state for each. startWithTarget starts
 * them all, update rescales the progress for those shorter than the spawn and stops each as it
 * completes, and stop ends the ones still running.
 */
#include "engine/app/actions/Spawn.h"

#include "engine/app/actions/ActionSupport.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Spawn>(&Spawn::initWithActions, actions);
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (!initList("Spawn", actions)) return false;
    float longest = 0.0f;
    for (const auto& action : actions_) longest = std::max(longest, action->getDuration());
    states_.assign(actions_.size(), State::Idle);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(states_.begin(), states_.end(), State::Idle);
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        // Marked before the start, so a stop made from inside it ends this action too.
        states_[i] = State::Running;
        actions_[i]->startWithTarget(target_);
    }
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * static_cast<double>(duration_);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!target_ || !actions::canContinue(target_)) return;
        if (states_[i] != State::Running) continue;
        FiniteTimeAction* action = actions_[i].get();
        const float length = action->getDuration();
        float local = t;
        // For lengths of 1 s and 4 s, t = 0.125 is 0.5 s: the shorter action gets 0.5, the longer
        // gets t itself. A zero-length action gets 1 and finishes on the first update.
        if (length < duration_) {
            local = length > 0.0f ? static_cast<float>(std::min(1.0, now / static_cast<double>(length))) : 1.0f;
        }
        action->update(local);
        // The update may have stopped the spawn, which marks this action Finished; the second look
        // at the state avoids stopping it twice.
        if (local == 1.0f && target_ && states_[i] == State::Running) {
            states_[i] = State::Finished;
            action->stop();
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == State::Running) {
            states_[i] = State::Finished;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const { return create(clonedActions()); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    return reversedActions(false, reversed) ? create(reversed) : nullptr;
}

} // namespace engine
