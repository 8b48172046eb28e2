/*
 * Keeps the registered listeners and delivers touches, keys and named events to them in priority
 * order. Each delivery opens a dispatch, has collect build the ordered targets, checks each
 * listener again just before calling it, and closes with endDispatch. Callbacks may add or remove
 * listeners: while any dispatch is open, additions wait in pending_ and removals only clear
 * registered_, and the outermost endDispatch applies both. Fingers that are down live in touches_,
 * and a listener follows a finger by claiming its id when the touch begins.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// Hiding a parent hides its whole subtree, so one invisible ancestor is enough to fail. A null
// node counts as visible.
bool visibleWithAncestors(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void collectSubtree(Node* node, std::unordered_set<const Node*>& out) {
    out.insert(node);
    for (Node* child : node->getChildren()) collectSubtree(child, out);
}

} // namespace

EventDispatcher::EventDispatcher(Director* director) : director_(director) {}

EventDispatcher::~EventDispatcher() {
    // Goes through unregister so that a listener still referenced elsewhere is no longer marked as
    // registered or tied to a node.
    removeAllEventListeners();
    listeners_.clear();
    pending_.clear();
}

bool EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        logError("EventDispatcher: a scene-graph listener needs a node");
        return false;
    }
    return registerListener(listener, node, 0);
}

bool EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // collect places negative priorities before the scene graph and the rest after it, so 0 would
    // have no distinct place.
    if (fixedPriority == 0) {
        logError("EventDispatcher: fixed priority 0 is the scene graph's; use a scene-graph listener");
        return false;
    }
    return registerListener(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    auto* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 puts the listener after the scene-graph ones. With no node attached, it is not
    // silenced by a hidden or paused node and stays until removed.
    return addEventListenerWithFixedPriority(listener, 1) ? listener : nullptr;
}

bool EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener) {
        logError("EventDispatcher: null listener");
        return false;
    }
    if (listener->registered_) {
        logError("EventDispatcher: listener already added; make another one");
        return false;
    }
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = fixedPriority;
    listener->order_ = nextOrder_++;
    // collect reads only listeners_, so a listener added inside a callback hears neither the
    // current event nor one dispatched from within it. It joins when the outermost dispatch ends.
    if (dispatching_ > 0) {
        listener->pending_ = true;
        pending_.emplace_back(listener);
    } else {
        listeners_.emplace_back(listener);
    }
    return true;
}

void EventDispatcher::unregister(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // Dropping the last reference runs the callbacks' destructors, which may
    // release nodes and so reach back into this dispatcher: that happens
    // here, once the lists are whole again, not in the middle of an erase.
    RefPtr<EventListener> keep(listener);
    listener->registered_ = false;
    listener->node_ = nullptr;
    if (listener->kind_ == EventListener::Kind::TouchOneByOne) {
        // Forgets the fingers it was following, so no old claim survives if the listener is added
        // again.
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    }
    // The entry stays in its list until endDispatch, but from here on the cleared registered_
    // keeps it from being called.
    if (dispatching_ > 0) {
        dirty_ = true;
        return;
    }
    auto& list = listener->pending_ ? pending_ : listeners_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == listener; });
    if (it != list.end()) list.erase(it);
}

void EventDispatcher::removeEventListener(EventListener* listener) { unregister(listener); }

void EventDispatcher::removeEventListenersForNode(Node* node, bool recursive) {
    if (!node) return;
    std::unordered_set<const Node*> nodes;
    if (recursive) {
        collectSubtree(node, nodes);
    } else {
        nodes.insert(node);
    }
    // Matches are gathered first because unregister may erase from the very lists being walked.
    // The references also keep each listener alive until its turn.
    std::vector<RefPtr<EventListener>> doomed;
    for (const auto* list : {&listeners_, &pending_}) {
        for (const auto& l : *list) {
            if (l->registered_ && l->node_ && nodes.count(l->node_)) doomed.push_back(l);
        }
    }
    for (auto& l : doomed) unregister(l.get());
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<RefPtr<EventListener>> doomed;
    for (const auto* list : {&listeners_, &pending_}) {
        for (const auto& l : *list) {
            // The kind must be tested before the cast, since only Custom listeners have an event
            // name.
            if (l->registered_ && l->kind_ == EventListener::Kind::Custom &&
                static_cast<EventListenerCustom*>(l.get())->getEventName() == eventName) {
                doomed.push_back(l);
            }
        }
    }
    for (auto& l : doomed) unregister(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> doomed(listeners_.begin(), listeners_.end());
    doomed.insert(doomed.end(), pending_.begin(), pending_.end());
    for (auto& l : doomed) unregister(l.get());
}

size_t EventDispatcher::getListenerCount() const {
    // Listeners removed during a dispatch are still in the lists, so only those still registered
    // count. Disabled ones are included, and so are those waiting to join.
    auto registered = [](const auto& p) { return p->registered_; };
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(), registered) +
                               std::count_if(pending_.begin(), pending_.end(), registered));
}

void EventDispatcher::endDispatch() {
    // Dispatches nest, and only the outermost one may change the lists. Each beginDispatch needs
    // its endDispatch, which is why the delivery loops leave by break and not by return; a missed
    // one would keep later additions pending for good.
    if (--dispatching_ > 0) return;
    std::vector<RefPtr<EventListener>> removed;
    if (dirty_) {
        dirty_ = false;
        // These extra references keep the listeners alive through erase_if, so no destructor runs
        // in the middle of it.
        for (const auto& l : listeners_) {
            if (!l->registered_) removed.push_back(l);
        }
        std::erase_if(listeners_, [](const auto& p) { return !p->registered_; });
    }
    if (!pending_.empty()) {
        auto added = std::move(pending_);
        pending_.clear();
        for (auto& l : added) {
            // Added and removed again within the same dispatch, so it never joins.
            if (!l->registered_) continue;
            l->pending_ = false;
            // Appending in the order of arrival keeps listeners_ in registration order, which
            // collect relies on for ties.
            listeners_.push_back(std::move(l));
        }
    }
    // `removed` drops its references here, with the lists whole.
}

// Builds the call order: negative priorities ascending, then scene-graph listeners from the
// topmost node down, then positive priorities ascending. With priorities 3, -1, 1 and -5 the order
// is -5, -1, the nodes, 1, 3. Scene-graph listeners whose node the drawing walk does not reach are
// left out, as all of them are without a director.
std::vector<EventDispatcher::Target> EventDispatcher::collect(EventListener::Kind kind,
                                                              const std::string* eventName) const {
    std::vector<EventListener*> before, after;
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    for (const auto& l : listeners_) {
        if (!l->registered_ || l->kind_ != kind) continue;
        // eventName may be given only with the Custom kind, because the cast depends on it.
        if (eventName && static_cast<const EventListenerCustom*>(l.get())->getEventName() != *eventName) continue;
        if (l->node_) {
            byNode[l->node_].push_back(l.get());
        } else {
            (l->fixedPriority_ < 0 ? before : after).push_back(l.get());
        }
    }
    // listeners_ is in registration order, so a stable sort keeps it for ties.
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    std::vector<Target> targets;
    targets.reserve(before.size() + after.size() + byNode.size());
    for (auto* l : before) targets.push_back({l, nullptr});
    if (!byNode.empty() && director_) {
        std::vector<Node*> drawn;
        director_->walkInDrawingOrder([&](Node* node) {
            if (byNode.count(node)) drawn.push_back(node);
        });
        // Nodes drawn last appear on top, so walking backwards offers the event to them first.
        // Listeners on the same node keep their registration order.
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            for (auto* l : byNode[*it]) targets.push_back({l, *it});
        }
    }
    for (auto* l : after) targets.push_back({l, nullptr});
    return targets;
}

// Asked right before each call and not while collecting, because an earlier callback for the same
// event may have removed or disabled this listener, or hidden, stopped or paused its node.
bool EventDispatcher::isEligible(const EventListener& listener) const {
    if (!listener.registered_ || !listener.enabled_) return false;
    const Node* node = listener.node_;
    if (!node) return true;
    if (!node->isRunning() || !visibleWithAncestors(node)) return false;
    return !(director_ && director_->getScheduler()->isTargetPaused(node));
}

// --- touches ------------------------------------------------------------------

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& designPoint) {
    Vec2 screen = designToScreen(designPoint);
    if (phase == TouchPhase::Began) {
        // A second Began for a finger already down means its end was not seen. The old touch is
        // cancelled first so that its followers can finish, and it leaves touches_ before they are
        // called.
        if (auto it = touches_.find(touchId); it != touches_.end()) {
            Touch old = it->second;
            touches_.erase(it);
            deliverTouch(TouchPhase::Cancelled, old);
        }
        Touch touch(touchId, designPoint, screen);
        touches_.insert_or_assign(touchId, touch);
        deliverTouch(TouchPhase::Began, touch);
        return;
    }
    auto it = touches_.find(touchId);
    // A move or end for a finger that is not down is ignored, for example after cancelAllTouches.
    if (it == touches_.end()) return;
    it->second.moveTo(designPoint, screen);
    // Callbacks get a copy: a nested dispatch may end this finger meanwhile.
    Touch touch = it->second;
    // Erased before delivery, so callbacks see the finger as up through isTouchDown, and because
    // the iterator may no longer be valid once they have run.
    if (phase != TouchPhase::Moved) touches_.erase(it);
    deliverTouch(phase, touch);
}

void EventDispatcher::dispatchScreenTouch(TouchPhase phase, int touchId, const Vec2& screenPoint) {
    dispatchTouch(phase, touchId, screenToDesign(screenPoint));
}

void EventDispatcher::cancelAllTouches() {
    // dispatchTouch erases from touches_, so the ids are copied out first. If a callback has
    // already ended one of these fingers, its turn here does nothing.
    std::vector<std::pair<int, Vec2>> down;
    for (const auto& [id, touch] : touches_) down.emplace_back(id, touch.getLocation());
    for (const auto& [id, location] : down) dispatchTouch(TouchPhase::Cancelled, id, location);
}

bool EventDispatcher::isTouchDown(int touchId) const { return touches_.count(touchId) != 0; }

void EventDispatcher::deliverTouch(TouchPhase phase, Touch& touch) {
    const int id = touch.getId();
    auto releaseClaims = [&] {
        for (const auto* list : {&listeners_, &pending_}) {
            for (const auto& l : *list) {
                if (l->kind_ == EventListener::Kind::TouchOneByOne) {
                    static_cast<EventListenerTouchOneByOne*>(l.get())->releaseClaim(id);
                }
            }
        }
    };
    // Touch ids are reused, so a leftover claim must not tie a listener to the new finger.
    if (phase == TouchPhase::Began) releaseClaims();

    beginDispatch();
    std::vector<Target> targets = collect(EventListener::Kind::TouchOneByOne, nullptr);
    EventTouch event(phase, &touch);
    for (const Target& target : targets) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(target.listener.get());
        // Later phases go only to listeners whose onTouchBegan accepted this finger.
        if (phase != TouchPhase::Began && !listener->hasClaimed(id)) continue;
        if (!isEligible(*listener)) continue;
        event.setCurrentTarget(target.node.get());
        if (phase == TouchPhase::Began) {
            // Copied so that the callback can replace the listener's own function while it is
            // running.
            auto began = listener->onTouchBegan;
            // A listener without onTouchBegan, or one that returns false, makes no claim and hears
            // nothing more of this finger.
            if (!began || !began(&touch, &event)) {
                if (event.isStopped()) break;
                continue;
            }
            // The callback may have removed its own listener, and a claim made now would outlast
            // the clearing done in unregister.
            if (listener->registered_) listener->claim(id);
            // Listeners further down never see the Began, so they cannot claim the finger and miss
            // its later phases too.
            if (listener->swallow_) break;
        } else {
            auto callback = phase == TouchPhase::Moved ? listener->onTouchMoved
                : phase == TouchPhase::Ended           ? listener->onTouchEnded
                                                       : listener->onTouchCancelled;
            if (callback) callback(&touch, &event);
        }
        if (event.isStopped()) break;
    }
    // Runs after the loop, so claims are dropped even when the event was stopped early or the
    // follower was skipped as ineligible.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) releaseClaims();
    endDispatch();
}

// --- keys and custom events ---------------------------------------------------

void EventDispatcher::dispatchKeyboard(KeyCode key, bool pressed) {
    beginDispatch();
    std::vector<Target> targets = collect(EventListener::Kind::Keyboard, nullptr);
    EventKeyboard event(key, pressed);
    for (const Target& target : targets) {
        auto* listener = static_cast<EventListenerKeyboard*>(target.listener.get());
        if (!isEligible(*listener)) continue;
        event.setCurrentTarget(target.node.get());
        auto callback = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (callback) callback(key, &event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, std::any payload) {
    beginDispatch();
    std::vector<Target> targets = collect(EventListener::Kind::Custom, &eventName);
    // The event lives only for this call, and all listeners share its payload, so a callback must
    // copy what it wants to keep.
    EventCustom event(eventName, std::move(payload));
    for (const Target& target : targets) {
        auto* listener = static_cast<EventListenerCustom*>(target.listener.get());
        if (!isEligible(*listener)) continue;
        event.setCurrentTarget(target.node.get());
        auto callback = listener->onEvent;
        if (callback) callback(&event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

// --- screen points ------------------------------------------------------------

Vec2 EventDispatcher::screenToDesign(const Vec2& screenPoint) const {
    if (!director_) return screenPoint;
    if (const GLView* view = director_->getOpenGLView()) return view->screenToDesign(screenPoint);
    // No view: the frame is the design area.
    return Vec2(screenPoint.x, director_->getWinSize().height - screenPoint.y);
}

Vec2 EventDispatcher::designToScreen(const Vec2& designPoint) const {
    if (!director_) return designPoint;
    if (const GLView* view = director_->getOpenGLView()) return view->designToScreen(designPoint);
    return Vec2(designPoint.x, director_->getWinSize().height - designPoint.y);
}

} // namespace engine
