/*
 * Builds and copies jumps to a fixed position; the start is read from the node when the action
 * starts.
 */
#include "engine/app/actions/JumpTo.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(&JumpTo::initWithPosition, duration, position, height, jumps);
}

JumpTo* JumpTo::clone() const { return create(duration_, amount_, height_, jumps_); }

} // namespace engine
