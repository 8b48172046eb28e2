/*
 * Adds a hopping arc to the straight path of the position tween.
 */
#include "engine/app/actions/JumpTween.h"

#include "engine/base/Log.h"

#include <cmath>

namespace engine {

bool JumpTween::initJump(float duration, const Vec2& amount, bool relative, float height, int jumps) {
    if (jumps < 0) {
        logError("Jump: negative jump count %d", jumps);
        return false;
    }
    height_ = height;
    jumps_ = jumps;
    return initTween(duration, amount, relative);
}

void JumpTween::update(float t) {
    if (!target_) return;
    // The plain tween writes the stored end value at t = 1, free of rounding in start plus delta.
    if (t == 1.0f || jumps_ == 0) {
        PropertyTween::update(t);
        return;
    }
    float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // With 2 jumps, t = 0.25 gives hop 0.5 and 4 * 0.5 * 0.5 = 1, the full height.
    float rise = height_ * 4.0f * hop * (1.0f - hop);
    tween::Position::write(*target_, start_ + delta_ * t + Vec2(0.0f, rise));
}

} // namespace engine
