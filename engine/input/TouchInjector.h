#pragma once
// Feeds touches into the real dispatcher, as a host would, for tests and the
// headless host. Points given in design space are converted to screen points
// through the view first, so every touch takes the same show-all road as a
// finger on a device.
//
//   TouchInjector touch;                 // the director's dispatcher
//   touch.tapNode(scene->findDescendantByName("btn_ok"));
//   touch.tapNamed("btn_ok");            // searched in the running scene, then
//                                        // the notification node
//   touch.began(0, {100, 200}); touch.moved(0, {140, 200}); touch.ended(0, {140, 200});

#include "engine/base/Vec2.h"

#include <string>

namespace engine {

class Director;
class EventDispatcher;
class Node;

class TouchInjector {
public:
    // The director's own dispatcher.
    TouchInjector();
    TouchInjector(EventDispatcher& dispatcher) : dispatcher_(&dispatcher) {}

    // Screen points: frame pixels, origin top-left, y down.
    void beganAtScreen(int id, const Vec2& screenPoint);
    void movedAtScreen(int id, const Vec2& screenPoint);
    void endedAtScreen(int id, const Vec2& screenPoint);
    void cancelledAtScreen(int id, const Vec2& screenPoint);
    void tapScreen(const Vec2& screenPoint, int id = 0);

    // Design points, sent through the screen.
    void began(int id, const Vec2& designPoint);
    void moved(int id, const Vec2& designPoint);
    void ended(int id, const Vec2& designPoint);
    void cancelled(int id, const Vec2& designPoint);
    void tap(const Vec2& designPoint, int id = 0);
    // Down at `from`, `steps` moves along the line, up at `to`.
    void drag(const Vec2& from, const Vec2& to, int steps = 4, int id = 0);

    // Taps the centre of the node's content, in world space. False (logged)
    // when the node is null, not running or not visible with its ancestors:
    // a finger could not hit it.
    bool tapNode(Node* node, int id = 0);
    // The first node of that name, depth first in the running scene, then in
    // the notification node.
    bool tapNamed(const std::string& name, int id = 0);
    static Node* findNamed(const std::string& name);
    // Where tapNode would touch, in design space.
    static Vec2 centreOf(const Node* node);

private:
    EventDispatcher* dispatcher_;
};

} // namespace engine
