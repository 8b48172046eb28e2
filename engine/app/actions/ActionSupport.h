#pragma once
// What the composite actions check between the inner actions they drive.
//
// A callback inside a composite may remove the node (RemoveSelf, a CallFunc
// that closes a dialog) or stop the composite itself. The action manager
// retires a stopped action after the frame's step, so the composite cannot
// see that it was stopped; it stops advancing instead as soon as its target
// has left the running tree, which both removals cause. A composite whose
// stop() has run has no target and stops too.

#include "engine/scene/Node.h"

namespace engine::actions {

inline bool canContinue(const Node* target) { return target && target->isRunning(); }

} // namespace engine::actions
