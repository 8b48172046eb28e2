/*
 * Makes a layer as big as the director's window and places it by its origin corner.
 */
#include "engine/scene/Layer.h"

#include "engine/app/Director.h"

namespace engine {

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
