#pragma once
// Hears touches one finger at a time.
//
// onTouchBegan decides: true claims the touch, so the listener gets that
// finger's moved, ended and cancelled calls; false refuses it, and the listener
// hears nothing more of that finger. A claiming listener that swallows touches
// also keeps the began from every listener after it.
//
//   auto* l = EventListenerTouchOneByOne::create();
//   l->setSwallowTouches(true);
//   l->onTouchBegan = [this](Touch* t, Event*) { return hit(t->getLocation()); };
//   l->onTouchEnded = [this](Touch* t, Event*) { click(); };
//   dispatcher->addEventListenerWithSceneGraphPriority(l, this);

#include "engine/input/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using Callback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();

    // No callback for began means every touch is refused.
    BeganCallback onTouchBegan;
    Callback onTouchMoved;
    Callback onTouchEnded;
    Callback onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    // This listener claimed the finger and has not heard its end yet.
    bool hasClaimed(int touchId) const;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}

    void claim(int touchId);
    void releaseClaim(int touchId);

    bool swallow_ = false;
    std::vector<int> claimed_;
};

} // namespace engine
