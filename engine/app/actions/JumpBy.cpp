/*
 * Builds, copies and reverses relative jumps.
 */
#include "engine/app/actions/JumpBy.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(&JumpBy::initWithDelta, duration, delta, height, jumps);
}

JumpBy* JumpBy::clone() const { return create(duration_, amount_, height_, jumps_); }
// Only the delta is negated; the height keeps its sign, so the way back arcs the same way.
JumpBy* JumpBy::reverse() const { return create(duration_, -amount_, height_, jumps_); }

} // namespace engine
