#pragma once
// Where the transport hands its HTTP requests: the engine's client in the game,
// a recorder in unit tests.

#include "engine/net/HttpRequest.h"

#include <chrono>

class QMHttpBackend {
public:
    virtual ~QMHttpBackend() = default;

    // Starts the transfer; its callback runs later on the main thread. False
    // when the request was refused, and its callback then never runs.
    virtual bool send(engine::HttpRequest request) = 0;
    virtual void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read) = 0;
};
