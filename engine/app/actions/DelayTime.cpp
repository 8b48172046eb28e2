/*
 * Builds and copies a pause that consists of its duration alone; this class adds no update.
 */
#include "engine/app/actions/DelayTime.h"

#include "engine/scene/Node.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return makeAutoreleased<DelayTime>(&DelayTime::initWithDuration, duration);
}

DelayTime* DelayTime::clone() const { return create(duration_); }

} // namespace engine
