/*
 * Builds the fade to transparent and its counterpart.
 */
#include "engine/app/actions/FadeOut.h"

#include "engine/app/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) { return makeAutoreleased<FadeOut>(&FadeOut::initFade, duration); }

FadeOut* FadeOut::clone() const { return create(duration_); }
// Fades to 255, not back to the opacity the node had before.
ActionInterval* FadeOut::reverse() const { return FadeIn::create(duration_); }

} // namespace engine
