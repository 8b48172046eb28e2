#pragma once
// Turns the node by an angle (clockwise degrees) over a duration (seconds).
// A whole turn is 360; RotateBy(1, 360) forever spins once a second.

#include "engine/app/actions/PropertyTween.h"

namespace engine {

class RotateBy : public PropertyTween<tween::Rotation> {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithAngle(float duration, float degrees) { return initTween(duration, degrees, true); }

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
};

} // namespace engine
