#pragma once
// Scales the node to x and y scales over a duration (seconds).

#include "engine/app/actions/PropertyTween.h"

namespace engine {

class ScaleTo : public PropertyTween<tween::Scale> {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithScales(float duration, float scaleX, float scaleY) {
        return initTween(duration, Vec2(scaleX, scaleY), false);
    }

    ScaleTo* clone() const override;
};

} // namespace engine
