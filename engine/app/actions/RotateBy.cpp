/*
 * Builds relative turns: a clone repeats the stored angle and a reverse negates it, so 90 degrees
 * becomes -90.
 */
#include "engine/app/actions/RotateBy.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return makeAutoreleased<RotateBy>(&RotateBy::initWithAngle, duration, degrees);
}

RotateBy* RotateBy::clone() const { return create(duration_, amount_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -amount_); }

} // namespace engine
