#pragma once
// Runs an action a number of times in a row; its duration is the inner
// duration times the count. Each round starts the inner action again from
// where the last one left the node (a repeated MoveBy keeps going), and every
// round ends with the inner action's exact end. A count of 0 does nothing.

#include "engine/app/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    // Null (logged) for a null action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }

private:
    // Ends the running round; false when the repeat cannot go on.
    bool finishRound();

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

} // namespace engine
