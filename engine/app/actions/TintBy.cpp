/*
 * Builds relative tints; a clone turns the stored float deltas back into ints, and a reverse also
 * negates them: 40, -10 becomes -40, 10.
 */
#include "engine/app/actions/TintBy.h"

namespace engine {

TintBy* TintBy::create(float duration, int deltaR, int deltaG, int deltaB) {
    return makeAutoreleased<TintBy>(&TintBy::initWithDeltas, duration, deltaR, deltaG, deltaB);
}

TintBy* TintBy::clone() const { return create(duration_, int(amount_.r), int(amount_.g), int(amount_.b)); }
TintBy* TintBy::reverse() const { return create(duration_, -int(amount_.r), -int(amount_.g), -int(amount_.b)); }

} // namespace engine
