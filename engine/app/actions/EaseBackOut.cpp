#include "engine/app/actions/EaseBackOut.h"

namespace engine {

float EaseBackOut::ease(float t) const {
    constexpr double overshoot = 1.70158;
    const double u = static_cast<double>(t) - 1.0;
    return static_cast<float>(u * u * ((overshoot + 1.0) * u + overshoot) + 1.0);
}

ActionInterval* EaseBackOut::reverse() const {
    // Its mirror would dip below the start; nothing in the game asks for it.
    return ActionInterval::reverse();
}

} // namespace engine
