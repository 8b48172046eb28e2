/*
 * Supplies the slow-ending sine curve and pairs it with its mirror.
 */
#include "engine/app/actions/EaseSineOut.h"

#include "engine/app/actions/EaseSineIn.h"

#include <cmath>
#include <numbers>

namespace engine {

float EaseSineOut::ease(float t) const { return static_cast<float>(std::sin(t * std::numbers::pi / 2.0)); }

// Backwards, a slow end is a slow start, so the reversed inner action gets EaseSineIn.
ActionInterval* EaseSineOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineIn::create(r) : nullptr;
}

} // namespace engine
