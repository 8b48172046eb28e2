#pragma once
// Runs an action faster or slower: every frame's time is multiplied by the
// speed (2 is twice as fast, 0.5 half as fast, 0 holds it). The speed may be
// changed while it runs.

#include "engine/app/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class Speed : public Action {
public:
    // Null (logged) for a null action or a negative speed.
    static Speed* create(Action* action, float speed);
    bool initWithAction(Action* action, float speed);

    bool isDone() const override { return inner_->isDone(); }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;

    Speed* clone() const override;
    Speed* reverse() const override;

    float getSpeed() const { return speed_; }
    // Negative speeds are refused (logged).
    void setSpeed(float speed);
    Action* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<Action> inner_;
    float speed_ = 1.0f;
};

} // namespace engine
