/*
 * Keeps the ids of the claimed fingers in a small vector that is searched linearly. Claiming an id
 * twice stores it once, and releasing an id that was not claimed changes nothing.
 */
#include "engine/input/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

void EventListenerTouchOneByOne::claim(int touchId) {
    if (!hasClaimed(touchId)) claimed_.push_back(touchId);
}

void EventListenerTouchOneByOne::releaseClaim(int touchId) {
    claimed_.erase(std::remove(claimed_.begin(), claimed_.end(), touchId), claimed_.end());
}

} // namespace engine
