/*
 * Builds the fade to opaque and its counterpart.
 */
#include "engine/app/actions/FadeIn.h"

#include "engine/app/actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) { return makeAutoreleased<FadeIn>(&FadeIn::initFade, duration); }

FadeIn* FadeIn::clone() const { return create(duration_); }
// Fades to 0, not back to the opacity the node had before.
ActionInterval* FadeIn::reverse() const { return FadeOut::create(duration_); }

} // namespace engine
