/*
 * Gives a new scene the director's window size, read during init once Node's own init has
 * succeeded.
 */
#include "engine/scene/Scene.h"

#include "engine/app/Director.h"

namespace engine {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
