#pragma once
// A node over the whole 1280 x 720 window that claims and counts every touch
// reaching it: put it under (or over, by z) what a test taps to see whether
// the touch went through.

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace enginetest {

// Adds the counter to `parent` at z `z`; `count` must outlive it. Uses the
// running director's dispatcher.
inline engine::Node* addTouchCounter(engine::Node* parent, int& count, int z = 0) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(1280, 720));
    node->setAnchorPoint(engine::Vec2(0, 0));
    parent->addChild(node, z);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&count](engine::Touch*, engine::Event*) {
        ++count;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return node;
}

} // namespace enginetest
