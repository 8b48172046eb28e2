#pragma once
// Tints the node's colour to a value over a duration (seconds).

#include "engine/app/actions/PropertyTween.h"

namespace engine {

class TintTo : public PropertyTween<tween::Colour> {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, Color3B(r, g, b));
    }
    bool initWithColor(float duration, const Color3B& color) {
        return initTween(duration, {float(color.r), float(color.g), float(color.b)}, false);
    }

    TintTo* clone() const override;
};

} // namespace engine
