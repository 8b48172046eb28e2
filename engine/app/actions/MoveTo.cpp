/*
 * Builds and copies moves to a fixed position, with the start read when the action starts.
 */
#include "engine/app/actions/MoveTo.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeAutoreleased<MoveTo>(&MoveTo::initWithPosition, duration, position);
}

MoveTo* MoveTo::clone() const { return create(duration_, amount_); }

} // namespace engine
