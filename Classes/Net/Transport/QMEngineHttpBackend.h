#pragma once
// The transport's road to the engine's process-wide HTTP client. Looked up on
// each use, so a client reset between tests is followed.

#include "Classes/Net/Transport/QMHttpBackend.h"

class QMEngineHttpBackend : public QMHttpBackend {
public:
    static QMEngineHttpBackend* getInstance();

    bool send(engine::HttpRequest request) override;
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read) override;
};
