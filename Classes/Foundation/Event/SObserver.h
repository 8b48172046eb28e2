#pragma once
// One server-response registration: the target, its handler for the response
// record and its priority (lower runs first; the player-state logic uses -1,
// screens 0). Like Observer, it does not own the target.

#include "Classes/Foundation/Event/BoundHandler.h"

#include <cstdint>

// What the transport delivers for each response of a reply.
class QMHttpResponse;

class SObserver {
public:
    template <class T, class C>
    SObserver(T* target, void (C::*handler)(const QMHttpResponse&), int32_t priority)
        : target(observerIdentity(target)), handler(target, handler), priority(priority) {}

    const void* target;
    BoundHandler<const QMHttpResponse&> handler;
    int32_t priority;
};
