/*
 * Builds and copies opacity fades.
 */
#include "engine/app/actions/FadeTo.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(&FadeTo::initWithOpacity, duration, opacity);
}

// The stored amount is turned back into the byte that create() takes.
FadeTo* FadeTo::clone() const { return create(duration_, tween::toByte(amount_)); }

} // namespace engine
