#pragma once
// Runs actions together; its duration is the longest of theirs. A shorter
// action finishes (lands) at its own end and waits; the longest ones follow
// the spawn's progress exactly, so an ease around a spawn reaches them whole.
//
//   Spawn::create({MoveBy::create(0.3f, {0, 40}), FadeIn::create(0.3f)})

#include "engine/app/actions/ActionList.h"

#include <vector>

namespace engine {

class Spawn : public ActionList {
public:
    // Null (logged) when an action is null.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    Spawn* clone() const override;
    // The reversed actions together; null when one has no reverse.
    Spawn* reverse() const override;

private:
    enum class State { Idle, Running, Finished };

    std::vector<State> states_;
};

} // namespace engine
