#pragma once
// The base of the eases: it runs an inner action over the same duration but
// reshapes its progress with ease(t). Every ease maps 0 to 0 and 1 to 1
// exactly, so the inner action still lands on its end value; some overshoot
// in between (EaseBackOut).

#include "engine/app/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    // False (logged) for a null action.
    bool initWithAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    // Progress in, eased progress out; t in [0, 1].
    virtual float ease(float t) const = 0;

    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RefPtr<ActionInterval> inner_;
};

} // namespace engine
