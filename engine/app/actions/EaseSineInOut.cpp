/*
 * Supplies the half-cosine curve, which serves as its own mirror.
 */
#include "engine/app/actions/EaseSineInOut.h"

#include <cmath>
#include <numbers>

namespace engine {

float EaseSineInOut::ease(float t) const { return static_cast<float>((1.0 - std::cos(t * std::numbers::pi)) / 2.0); }

// Since 1 - ease(1 - t) equals ease(t), the reverse keeps the same ease.
ActionInterval* EaseSineInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineInOut::create(r) : nullptr;
}

} // namespace engine
