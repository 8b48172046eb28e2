#pragma once
// Starts slowly and speeds up along a quarter sine: 1 - cos(t * pi / 2).

#include "engine/app/actions/ActionEase.h"

namespace engine {

class EaseSineIn : public ActionEase {
public:
    // Null (logged) for a null action.
    static EaseSineIn* create(ActionInterval* action);

    float ease(float t) const override;
    EaseSineIn* clone() const override;
    ActionInterval* reverse() const override;
};

} // namespace engine
