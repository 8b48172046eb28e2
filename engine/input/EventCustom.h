#pragma once
// An event raised by name ("renderer recreated" and the like) with an optional
// payload of any type. Listeners read the payload by the type the raiser used:
//   if (const auto* size = event->getPayload<Size>()) ...
// A mismatched type reads as null, never as garbage.

#include "engine/input/Event.h"

#include <any>
#include <string>
#include <utility>

namespace engine {

class EventCustom : public Event {
public:
    EventCustom(std::string name, std::any payload)
        : Event(Type::Custom), name_(std::move(name)), payload_(std::move(payload)) {}

    const std::string& getEventName() const { return name_; }
    bool hasPayload() const { return payload_.has_value(); }
    template <class T>
    const T* getPayload() const {
        return std::any_cast<T>(&payload_);
    }

private:
    std::string name_;
    std::any payload_;
};

} // namespace engine
