/*
 * Builds relative scales whose reverse uses reciprocal factors, so 2 and 4 become 0.5 and 0.25.
 */
#include "engine/app/actions/ScaleBy.h"

#include "engine/base/Log.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return makeAutoreleased<ScaleBy>(&ScaleBy::initWithFactors, duration, factorX, factorY);
}

ScaleBy* ScaleBy::clone() const { return create(duration_, amount_.x, amount_.y); }

ScaleBy* ScaleBy::reverse() const {
    // A 0 in either factor would divide by zero below, so the whole reverse is refused.
    if (amount_.x == 0.0f || amount_.y == 0.0f) {
        logError("ScaleBy: a scale by 0 has no reverse");
        return nullptr;
    }
    return create(duration_, 1.0f / amount_.x, 1.0f / amount_.y);
}

} // namespace engine
