#pragma once
// Delivers touches, keys and custom events to listeners.
//
// What the director and the node must do (the hooks):
//  - The director owns one dispatcher, made with the director itself
//    (`EventDispatcher(director)`), hands it out with getEventDispatcher(),
//    and destroys it after its scenes are gone.
//  - Node's destructor calls removeEventListenersForNode(this) on the
//    director's dispatcher (when a director exists), so a node's listeners
//    never outlive it and a later node at the same address starts with none.
// Everything else the dispatcher asks of the director when an event comes:
// Director::walkInDrawingOrder for the order of scene-graph listeners (the
// running scene, then the notification node), the scheduler's paused state of
// a node, and the GL view's show-all conversion of screen points.
//
// Order of delivery, for every kind of event:
//  1. fixed-priority listeners with a negative priority, lower first;
//  2. scene-graph listeners, topmost node first (the reverse of drawing
//     order); only for nodes that are running, visible with all their
//     ancestors, and not paused;
//  3. fixed-priority listeners with a positive priority, lower first.
// Equal priorities, and listeners of one node, go in the order they were
// added. Disabled listeners are skipped. Priority 0 is refused for fixed
// listeners (it stands for the scene graph).
//
// Touches (one-by-one): a began goes down that order until a listener claims
// it and swallows touches, or an event's stopPropagation(). Moved, ended and
// cancelled go, in the same order, only to the listeners that claimed that
// finger (and that are still eligible as above). A began for a finger that is
// already down cancels the old touch first; moves and ends of a finger that is
// not down are ignored.
// Keys and custom events reach every eligible listener, unless one stops the
// event.
//
// Changes during a dispatch are safe: a listener added while an event is being
// delivered (by any callback, even of a nested dispatch) is first called for
// the next event after the outermost dispatch; a listener removed is never
// called again, even for the event in progress, and stays alive until the
// dispatch returns, so it may remove itself from its own callback. The nodes
// of scene-graph listeners are kept alive while an event is delivered.
//
// Main thread only.

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/input/EventListener.h"
#include "engine/input/EventTouch.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Director;
class EventCustom;
class EventListenerCustom;
class Node;

class EventDispatcher {
public:
    // Without a director there is no scene graph: scene-graph listeners hear
    // nothing and screen points are taken as design points.
    explicit EventDispatcher(Director* director);
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // --- listeners --------------------------------------------------------------
    // Each returns false (logged) for a null listener or node, or a listener
    // that is already registered.
    bool addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    bool addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A fixed-priority (1) listener for the named custom event.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    // The node's own listeners; with `recursive`, those of its descendants too.
    void removeEventListenersForNode(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // Registered listeners (pending adds included); for tests and diagnostics.
    size_t getListenerCount() const;

    // --- events -----------------------------------------------------------------
    // A touch at a design point.
    void dispatchTouch(TouchPhase phase, int touchId, const Vec2& designPoint);
    // A touch at a screen point (frame pixels, origin top-left, y down), as
    // hosts report them; converted through the view's show-all policy.
    void dispatchScreenTouch(TouchPhase phase, int touchId, const Vec2& screenPoint);
    // Ends every finger that is down with a cancel (the host lost its surface).
    void cancelAllTouches();
    bool isTouchDown(int touchId) const;

    void dispatchKeyboard(KeyCode key, bool pressed);
    void dispatchCustomEvent(const std::string& eventName, std::any payload = {});

    Vec2 screenToDesign(const Vec2& screenPoint) const;
    Vec2 designToScreen(const Vec2& designPoint) const;

private:
    struct Target {
        RefPtr<EventListener> listener;
        RefPtr<Node> node;
    };

    bool registerListener(EventListener* listener, Node* node, int fixedPriority);
    std::vector<Target> collect(EventListener::Kind kind, const std::string* eventName) const;
    bool isEligible(const EventListener& listener) const;
    void deliverTouch(TouchPhase phase, Touch& touch);
    void beginDispatch() { ++dispatching_; }
    void endDispatch();
    void unregister(EventListener* listener);

    Director* director_;
    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<RefPtr<EventListener>> pending_;
    std::map<int, Touch> touches_;
    unsigned dispatching_ = 0;
    bool dirty_ = false;
    uint64_t nextOrder_ = 1;
};

} // namespace engine
