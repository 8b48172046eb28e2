#pragma once
// Jumps the node by a delta: `jumps` hops of `height` points over a duration
// (seconds). A damage number hops once: JumpBy::create(0.4f, {20, -30}, 20, 1).

#include "engine/app/actions/JumpTween.h"

namespace engine {

class JumpBy : public JumpTween {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDelta(float duration, const Vec2& delta, float height, int jumps) {
        return initJump(duration, delta, true, height, jumps);
    }

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
};

} // namespace engine
