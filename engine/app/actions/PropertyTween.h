#pragma once
// The shared body of the By/To action pairs: record the property's value at
// the start, travel a delta, and write exactly the end value at t = 1 (a "By"
// lands on start + amount, a "To" on the value asked for). Progress beyond
// 0..1, as an overshooting ease gives, extrapolates along the same line.

#include "engine/app/Action.h"
#include "engine/app/actions/TweenProperties.h"

namespace engine {

template <class Property>
class PropertyTween : public ActionInterval {
public:
    using Value = typename Property::Value;

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = Property::read(*target);
        if (relative_) {
            end_ = Property::byEnd(start_, amount_);
            delta_ = end_ - start_;
        } else {
            end_ = amount_;
            delta_ = Property::toDelta(start_, end_);
        }
    }

    void update(float t) override {
        if (target_) Property::write(*target_, t == 1.0f ? end_ : start_ + delta_ * t);
    }

    // The delta of a "By", the end value of a "To".
    const Value& getAmount() const { return amount_; }

protected:
    bool initTween(float duration, const Value& amount, bool relative) {
        amount_ = amount;
        relative_ = relative;
        return initWithDuration(duration);
    }

    Value amount_{};
    Value start_{};
    Value delta_{};
    Value end_{};
    bool relative_ = true;
};

} // namespace engine
