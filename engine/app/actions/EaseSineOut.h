#pragma once
// Starts fast and slows down along a quarter sine: sin(t * pi / 2).

#include "engine/app/actions/ActionEase.h"

namespace engine {

class EaseSineOut : public ActionEase {
public:
    // Null (logged) for a null action.
    static EaseSineOut* create(ActionInterval* action);

    float ease(float t) const override;
    EaseSineOut* clone() const override;
    ActionInterval* reverse() const override;
};

} // namespace engine
