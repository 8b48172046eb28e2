#pragma once
// Jumps the node to a position: `jumps` hops of `height` points over a duration
// (seconds).

#include "engine/app/actions/JumpTween.h"

namespace engine {

class JumpTo : public JumpTween {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithPosition(float duration, const Vec2& position, float height, int jumps) {
        return initJump(duration, position, false, height, jumps);
    }

    JumpTo* clone() const override;
};

} // namespace engine
