/*
 * Holds one key and its direction, both set at construction with no setter, so later listeners
 * read the same values.
 */
#pragma once
// A key pressed or released.

#include "engine/input/Event.h"
#include "engine/input/KeyCode.h"

namespace engine {

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}

    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

} // namespace engine
