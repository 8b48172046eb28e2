/*
 * Builds scales to fixed x and y values; a clone carries both values and the duration.
 */
#include "engine/app/actions/ScaleTo.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(&ScaleTo::initWithScales, duration, scaleX, scaleY);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, amount_.x, amount_.y); }

} // namespace engine
