/*
 * Passes the transport's posts and timeouts straight to the engine's HTTP client, and returns the
 * client's accept-or-refuse answer unchanged so that HttpTool::post can supply the missing
 * callback.
 */
#include "Classes/Net/Transport/QMEngineHttpBackend.h"

#include "engine/net/HttpClient.h"

QMEngineHttpBackend* QMEngineHttpBackend::getInstance() {
    static QMEngineHttpBackend backend;
    return &backend;
}

bool QMEngineHttpBackend::send(engine::HttpRequest request) {
    return engine::HttpClient::getInstance()->send(std::move(request));
}

void QMEngineHttpBackend::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read) {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(connect);
    client->setTimeoutForRead(read);
}
