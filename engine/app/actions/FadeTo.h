#pragma once
// Fades the node's opacity (0 transparent .. 255 opaque) to a value over a
// duration (seconds). FadeIn and FadeOut are the fades to 255 and to 0.

#include "engine/app/actions/PropertyTween.h"

#include <cstdint>

namespace engine {

class FadeTo : public PropertyTween<tween::Opacity> {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithOpacity(float duration, uint8_t opacity) { return initTween(duration, opacity, false); }

    FadeTo* clone() const override;
};

} // namespace engine
