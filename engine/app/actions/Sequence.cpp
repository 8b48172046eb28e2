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
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    const double total = ends_.empty() ? 0.0 : ends_.back();
    const double now = t >= 1.0f ? total : static_cast<double>(t) * total;
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            currentStarted_ = true;
            action->startWithTarget(target_);
        }
        const double begin = current_ == 0 ? 0.0 : ends_[current_ - 1];
        const double end = ends_[current_];
        if (now < end) {
            action->update(static_cast<float>((now - begin) / (end - begin)));
            return;
        }
        action->update(1.0f);
        if (!target_) return;
        action->stop();
        ++current_;
        currentStarted_ = false;
        if (!actions::canContinue(target_)) return;
    }
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

Sequence* Sequence::clone() const { return create(clonedActions()); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    return reversedActions(true, reversed) ? create(reversed) : nullptr;
}

} // namespace engine
