/*
 * Builds, copies and reverses relative moves.
 */
#include "engine/app/actions/MoveBy.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeAutoreleased<MoveBy>(&MoveBy::initWithDelta, duration, delta);
}

MoveBy* MoveBy::clone() const { return create(duration_, amount_); }
// A delta of (20, -30) is undone by (-20, 30) over the same duration.
MoveBy* MoveBy::reverse() const { return create(duration_, -amount_); }

} // namespace engine
