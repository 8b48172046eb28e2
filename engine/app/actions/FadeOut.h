#pragma once
// Fades the node to fully transparent (0) from its current opacity.

#include "engine/app/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool initFade(float duration) { return initWithOpacity(duration, 0); }

    FadeOut* clone() const override;
    ActionInterval* reverse() const override;
};

} // namespace engine
