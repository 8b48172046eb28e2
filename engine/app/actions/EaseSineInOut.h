#pragma once
// Slow at both ends along half a cosine: (1 - cos(t * pi)) / 2.

#include "engine/app/actions/EaseWith.h"

namespace engine {

class EaseSineInOut : public EaseWith<EaseSineInOut> {
public:
    float ease(float t) const override;
    ActionInterval* reverse() const override;
};

} // namespace engine
