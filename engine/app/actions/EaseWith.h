#pragma once
// What every ease class has alike, written once: create() around an inner
// action and clone(). An ease derives from EaseWith<itself> and adds its
// curve and its reverse.

#include "engine/app/actions/ActionEase.h"
#include "engine/scene/Node.h"

namespace engine {

template <class Derived>
class EaseWith : public ActionEase {
public:
    // Null (logged) for a null action.
    static Derived* create(ActionInterval* action) {
        return makeAutoreleased<Derived>(&Derived::initWithAction, action);
    }
    ActionEase* clone() const override { return create(inner_->clone()); }
};

} // namespace engine
