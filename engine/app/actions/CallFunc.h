#pragma once
// Calls a function when it is reached, inside a Sequence most often. The
// function may remove the node or stop the action that runs it.
//
//   Sequence::create({FadeOut::create(0.3f), CallFunc::create([this] { close(); })})

#include "engine/app/Action.h"

#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
public:
    // Null (logged) for an empty function.
    static CallFunc* create(std::function<void()> function);
    // The function gets the node the action runs on.
    static CallFunc* createWithTarget(std::function<void(Node*)> function);
    bool initWithFunction(std::function<void(Node*)> function);

    void update(float t) override;

    CallFunc* clone() const override;
    // A call has no opposite: the reverse calls the same function.
    CallFunc* reverse() const override { return clone(); }

private:
    std::function<void(Node*)> function_;
};

} // namespace engine
