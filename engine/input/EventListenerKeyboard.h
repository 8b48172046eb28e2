#pragma once
// Hears key presses and releases (the Android back key among them).
//
//   auto* l = EventListenerKeyboard::create();
//   l->onKeyReleased = [](KeyCode key, Event*) { if (key == KeyCode::Back) openMoreGames(); };
//   dispatcher->addEventListenerWithFixedPriority(l, -1);

#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"

#include <functional>

namespace engine {

class Event;

class EventListenerKeyboard : public EventListener {
public:
    using Callback = std::function<void(KeyCode, Event*)>;

    static EventListenerKeyboard* create();

    Callback onKeyPressed;
    Callback onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

} // namespace engine
