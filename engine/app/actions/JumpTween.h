#pragma once
// The shared body of JumpBy and JumpTo: the node travels in a straight line
// from its start to its end while hopping `jumps` times, each hop an arc that
// rises `height` points above the line at its middle. It lands exactly on the
// end point. A jump count of 0 is a plain move.

#include "engine/app/actions/PropertyTween.h"

namespace engine {

class JumpTween : public PropertyTween<tween::Position> {
public:
    void update(float t) override;

    float getHeight() const { return height_; }
    int getJumps() const { return jumps_; }

protected:
    bool initJump(float duration, const Vec2& amount, bool relative, float height, int jumps);

    float height_ = 0.0f;
    int jumps_ = 1;
};

} // namespace engine
