/*
 * Makes the hiding action and its opposite.
 */
#include "engine/app/actions/Hide.h"

#include "engine/app/actions/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() { return makeAutoreleased<Hide>(); }

// The reverse is a Show, whatever the visibility was before.
ActionInstant* Hide::reverse() const { return Show::create(); }

} // namespace engine
