#pragma once
// Overshoots its end a little, then settles back on it (a pop-in): with
// u = t - 1 and s = 1.70158, u * u * ((s + 1) * u + s) + 1; about 1.1 at its peak.

#include "engine/app/actions/EaseWith.h"

namespace engine {

class EaseBackOut : public EaseWith<EaseBackOut> {
public:
    float ease(float t) const override;
    ActionInterval* reverse() const override;
};

} // namespace engine
