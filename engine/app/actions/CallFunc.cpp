/*
 * Brings both kinds of function into one form that takes the node, then calls it on update as long
 * as there is a target.
 */
#include "engine/app/actions/CallFunc.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <utility>

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    // A lambda around an empty function would not itself be empty and would throw when called, so
    // the emptiness is passed on for initWithFunction to refuse.
    if (!function) return createWithTarget(nullptr);
    return createWithTarget([f = std::move(function)](Node*) { f(); });
}

CallFunc* CallFunc::createWithTarget(std::function<void(Node*)> function) {
    return makeAutoreleased<CallFunc>(&CallFunc::initWithFunction, std::move(function));
}

bool CallFunc::initWithFunction(std::function<void(Node*)> function) {
    if (!function) {
        logError("CallFunc: empty function");
        return false;
    }
    function_ = std::move(function);
    return true;
}

void CallFunc::update(float) {
    // The function may stop this action, which clears the target.
    Node* target = target_;
    if (target) function_(target);
}

// The clone holds its own copy of the function, captured values included.
CallFunc* CallFunc::clone() const { return createWithTarget(function_); }

} // namespace engine
