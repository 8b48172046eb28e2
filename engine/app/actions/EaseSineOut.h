#pragma once
// Starts fast and slows down along a quarter sine: sin(t * pi / 2).

#include "engine/app/actions/EaseWith.h"

namespace engine {

class EaseSineOut : public EaseWith<EaseSineOut> {
public:
    float ease(float t) const override;
    ActionInterval* reverse() const override;
};

} // namespace engine
