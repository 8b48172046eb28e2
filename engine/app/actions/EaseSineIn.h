#pragma once
// Starts slowly and speeds up along a quarter sine: 1 - cos(t * pi / 2).

#include "engine/app/actions/EaseWith.h"

namespace engine {

class EaseSineIn : public EaseWith<EaseSineIn> {
public:
    float ease(float t) const override;
    ActionInterval* reverse() const override;
};

} // namespace engine
