#pragma once
// Fades the node to fully opaque (255) from its current opacity.

#include "engine/app/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool initFade(float duration) { return initWithOpacity(duration, 255); }

    FadeIn* clone() const override;
    ActionInterval* reverse() const override;
};

} // namespace engine
