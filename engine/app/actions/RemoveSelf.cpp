#include "engine/app/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return makeAutoreleased<RemoveSelf>(&RemoveSelf::initWithCleanup, cleanup);
}

void RemoveSelf::update(float) {
    // The removal stops this action, which clears the target: hold it here.
    Node* target = target_;
    if (target && target->getParent()) target->removeFromParentAndCleanup(cleanup_);
}

} // namespace engine
