#pragma once
// Multiplies the node's x and y scale by factors over a duration (seconds).

#include "engine/app/actions/PropertyTween.h"

namespace engine {

class ScaleBy : public PropertyTween<tween::Scale> {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool initWithFactors(float duration, float factorX, float factorY) {
        return initTween(duration, Vec2(factorX, factorY), true);
    }

    ScaleBy* clone() const override;
    // Null (logged) when a factor is 0: nothing scales back from nothing.
    ScaleBy* reverse() const override;
};

} // namespace engine
