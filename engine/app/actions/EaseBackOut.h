#pragma once
// Overshoots its end a little, then settles back on it (a pop-in): with
// u = t - 1 and s = 1.70158, u * u * ((s + 1) * u + s) + 1; about 1.1 at its peak.

#include "engine/app/actions/ActionEase.h"

namespace engine {

class EaseBackOut : public ActionEase {
public:
    // Null (logged) for a null action.
    static EaseBackOut* create(ActionInterval* action);

    float ease(float t) const override;
    EaseBackOut* clone() const override;
    ActionInterval* reverse() const override;
};

} // namespace engine
