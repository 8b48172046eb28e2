/*
 * Maps the sequence's progress to seconds and plays the action whose span holds that time.
 * initWithActions adds up the end times, enter selects an action and caches its span, and update
 * starts, advances and finishes actions until the time falls inside one. stop ends the action in
 * progress.
 */
#include "engine/app/actions/Sequence.h"

#include "engine/app/actions/ActionSupport.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(&Sequence::initWithActions, actions);
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (!initList("Sequence", actions)) return false;
    double total = 0.0;
    for (const auto& action : actions_) {
        total += static_cast<double>(action->getDuration());
        ends_.push_back(total);
    }
    total_ = total;
    return initWithDuration(static_cast<float>(total));
}

void Sequence::enter(size_t index) {
    current_ = index;
    currentStarted_ = false;
    if (index >= actions_.size()) {
        currentAction_ = nullptr;
        setInnerStep(nullptr);
        return;
    }
    currentAction_ = actions_[index].get();
    setInnerStep(currentAction_);
    currentBegin_ = index == 0 ? 0.0 : ends_[index - 1];
    currentEnd_ = ends_[index];
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The first action is selected here but started by the first update.
    enter(0);
}

void Sequence::update(float t) {
    // At the end now is exactly the last entry of ends_, so rounding cannot keep the last action
    // from finishing.
    const double now = t >= 1.0f ? total_ : static_cast<double>(t) * total_;
    while (currentAction_ && target_) {
        FiniteTimeAction* action = currentAction_;
        if (!currentStarted_) {
            // Set before the start, so a stop that arrives during it still reaches this action.
            currentStarted_ = true;
            action->startWithTarget(target_);
        }
        if (now < currentEnd_) {
            // With actions of 1 s and 3 s, t = 0.5 gives now = 2, and the second action gets (2 -
            // 1) / 3.
            action->update(static_cast<float>((now - currentBegin_) / (currentEnd_ - currentBegin_)));
            return;
        }
        action->update(1.0f);
        if (!target_) return;
        action->stop();
        enter(current_ + 1);
        if (!actions::canContinue(target_)) return;
    }
}

void Sequence::stop() {
    if (currentAction_ && currentStarted_) currentAction_->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

Sequence* Sequence::clone() const { return create(clonedActions()); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    return reversedActions(true, reversed) ? create(reversed) : nullptr;
}

} // namespace engine
