/*
 * Creates the instant that shows a node; its reverse is a Hide.
 */
#include "engine/app/actions/Show.h"

#include "engine/app/actions/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() { return makeAutoreleased<Show>(); }

ActionInstant* Show::reverse() const { return Hide::create(); }

} // namespace engine
