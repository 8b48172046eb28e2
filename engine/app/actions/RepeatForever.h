#pragma once
// Runs an action again and again until it is stopped (a pulse, the loading
// circle's spin). Time that overruns one round is carried into the next, so
// a one-second spin turns exactly once per second of frames. It survives its
// node's pause: a paused node's actions keep their place and go on when it
// resumes.

#include "engine/app/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class RepeatForever : public Action {
public:
    // Null (logged) for a null action.
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
};

} // namespace engine
