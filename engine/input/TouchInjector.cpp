/*
 * Builds whole gestures out of single touch phases. A design-space call converts its point and
 * hands it to the matching screen call, which is where the dispatcher is reached; taps and drags
 * are sequences of those calls under one finger id. Node taps first find or check the node, then
 * tap its centre.
 */
#include "engine/input/TouchInjector.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// The pointer is read once and not owned, so the injector must not be used after that dispatcher
// is destroyed. When it is null, the touch calls do nothing.
TouchInjector::TouchInjector() : dispatcher_(Director::getInstance()->getEventDispatcher()) {
    if (!dispatcher_) logError("TouchInjector: the director has no event dispatcher");
}

void TouchInjector::beganAtScreen(int id, const Vec2& p) {
    if (dispatcher_) dispatcher_->dispatchScreenTouch(TouchPhase::Began, id, p);
}
void TouchInjector::movedAtScreen(int id, const Vec2& p) {
    if (dispatcher_) dispatcher_->dispatchScreenTouch(TouchPhase::Moved, id, p);
}
void TouchInjector::endedAtScreen(int id, const Vec2& p) {
    if (dispatcher_) dispatcher_->dispatchScreenTouch(TouchPhase::Ended, id, p);
}
void TouchInjector::cancelledAtScreen(int id, const Vec2& p) {
    if (dispatcher_) dispatcher_->dispatchScreenTouch(TouchPhase::Cancelled, id, p);
}

void TouchInjector::tapScreen(const Vec2& screenPoint, int id) {
    beganAtScreen(id, screenPoint);
    endedAtScreen(id, screenPoint);
}

void TouchInjector::began(int id, const Vec2& p) {
    // The check is needed here too, because designToScreen is called on the dispatcher before
    // beganAtScreen makes its own check.
    if (dispatcher_) beganAtScreen(id, dispatcher_->designToScreen(p));
}
void TouchInjector::moved(int id, const Vec2& p) {
    if (dispatcher_) movedAtScreen(id, dispatcher_->designToScreen(p));
}
void TouchInjector::ended(int id, const Vec2& p) {
    if (dispatcher_) endedAtScreen(id, dispatcher_->designToScreen(p));
}
void TouchInjector::cancelled(int id, const Vec2& p) {
    if (dispatcher_) cancelledAtScreen(id, dispatcher_->designToScreen(p));
}

void TouchInjector::tap(const Vec2& designPoint, int id) {
    began(id, designPoint);
    ended(id, designPoint);
}

void TouchInjector::drag(const Vec2& from, const Vec2& to, int steps, int id) {
    began(id, from);
    // Counting from 1 makes the last move land on `to`: 4 steps use the fractions 0.25, 0.5, 0.75
    // and 1. With 0 steps the loop is skipped, so nothing is divided by zero.
    for (int i = 1; i <= steps; ++i) moved(id, from.lerp(to, static_cast<float>(i) / static_cast<float>(steps)));
    ended(id, to);
}

Vec2 TouchInjector::centreOf(const Node* node) {
    const Size& size = node->getContentSize();
    // The point starts in the node's own space: content of 100 by 40 gives (50, 20) before the
    // conversion. The node must not be null.
    return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

bool TouchInjector::tapNode(Node* node, int id) {
    if (!node) {
        logError("TouchInjector: no node to tap");
        return false;
    }
    if (!node->isRunning()) {
        logError("TouchInjector: node \"%s\" is not on stage", node->getName().c_str());
        return false;
    }
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            logError("TouchInjector: node \"%s\" is hidden", node->getName().c_str());
            return false;
        }
    }
    // True means the node passed the checks above; a listener ahead of it in the order can still
    // swallow the touch.
    tap(centreOf(node), id);
    return true;
}

Node* TouchInjector::findNamed(const std::string& name) {
    Director* director = Director::getInstance();
    // Either root may be null. The cast gives both list entries the same type, which the braced
    // list needs.
    for (Node* root : {static_cast<Node*>(director->getRunningScene()), director->getNotificationNode()}) {
        if (!root) continue;
        if (root->getName() == name) return root;
        if (Node* found = root->findDescendantByName(name)) return found;
    }
    return nullptr;
}

bool TouchInjector::tapNamed(const std::string& name, int id) {
    Node* node = findNamed(name);
    if (!node) {
        logError("TouchInjector: no node named \"%s\" on stage", name.c_str());
        return false;
    }
    return tapNode(node, id);
}

} // namespace engine
