/*
 * Builds a custom-event listener on the heap and leaves it to the autorelease pool, so a caller
 * that keeps it without registering it must retain it.
 */
#include "engine/input/EventListenerCustom.h"

#include <utility>

namespace engine {

EventListenerCustom::EventListenerCustom(std::string eventName, Callback callback)
    : EventListener(Kind::Custom), onEvent(std::move(callback)), eventName_(std::move(eventName)) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    auto* listener = new EventListenerCustom(eventName, std::move(callback));
    listener->autorelease();
    return listener;
}

} // namespace engine
