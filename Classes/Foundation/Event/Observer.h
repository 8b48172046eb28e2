#pragma once
// One local-event registration: the target and its handler for (event id,
// payload). The hub does not own the target nor watch its lifetime: whoever
// registers removes the registration before the target goes away.

#include "Classes/Foundation/Event/BoundHandler.h"

class Observer {
public:
    template <class T, class C>
    Observer(T* target, void (C::*handler)(int, void*)) : target(observerIdentity(target)), handler(target, handler) {}

    const void* target;
    BoundHandler<int, void*> handler;
};
