/*
 * Supplies the slow-starting sine curve and pairs it with its mirror.
 */
#include "engine/app/actions/EaseSineIn.h"

#include "engine/app/actions/EaseSineOut.h"

#include <cmath>
#include <numbers>

namespace engine {

float EaseSineIn::ease(float t) const { return 1.0f - static_cast<float>(std::cos(t * std::numbers::pi / 2.0)); }

// Backwards, a slow start is a slow end, so the reversed inner action gets EaseSineOut.
ActionInterval* EaseSineIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineOut::create(r) : nullptr;
}

} // namespace engine
