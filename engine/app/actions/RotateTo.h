#pragma once
// Turns the node to an angle (clockwise degrees) over a duration (seconds),
// the short way round; it ends on exactly the angle given.

#include "engine/app/actions/PropertyTween.h"

namespace engine {

class RotateTo : public PropertyTween<tween::Rotation> {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithAngle(float duration, float degrees) { return initTween(duration, degrees, false); }

    RotateTo* clone() const override;
};

} // namespace engine
