/*
 * Pairs one event name, fixed at creation, with a public callback that can be replaced later; the
 * constructor is private, so outside code goes through create() and gets an autoreleased object.
 */
#pragma once
// Hears the custom events raised under one name.

#include "engine/input/EventListener.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return eventName_; }
    Callback onEvent;

private:
    EventListenerCustom(std::string eventName, Callback callback);

    std::string eventName_;
};

} // namespace engine
