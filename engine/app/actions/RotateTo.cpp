/*
 * Builds turns to a fixed angle; a clone carries that end angle and the duration.
 */
#include "engine/app/actions/RotateTo.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>(&RotateTo::initWithAngle, duration, degrees);
}

RotateTo* RotateTo::clone() const { return create(duration_, amount_); }

} // namespace engine
