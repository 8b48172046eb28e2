#pragma once
// Slow at both ends along half a cosine: (1 - cos(t * pi)) / 2.

#include "engine/app/actions/ActionEase.h"

namespace engine {

class EaseSineInOut : public ActionEase {
public:
    // Null (logged) for a null action.
    static EaseSineInOut* create(ActionInterval* action);

    float ease(float t) const override;
    EaseSineInOut* clone() const override;
    ActionInterval* reverse() const override;
};

} // namespace engine
