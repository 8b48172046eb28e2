/*
 * Sends one HTTP request by itself shortly after creation and keeps the number of entries in the
 * reply. init() only schedules the work; the scheduled step builds the request, and the callback
 * parses the body. The retain() before sending is matched by exactly one release(), in the
 * callback or after a refused send.
 */
#include "Classes/Screens/Dev/QMTestScene2.h"

#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "message.pb.h"

#include <cstdlib>

engine::Scene* QMTestScene2::createScene() { return create(); }

QMTestScene2* QMTestScene2::create() { return engine::makeAutoreleased<QMTestScene2>(); }

std::string QMTestScene2::testPageUrl() {
    const char* setting = std::getenv("QM_DEV_TEST_URL");
    // A setting that is present but empty counts as unset and gives the default address.
    return setting && *setting ? setting : kDefaultTestUrl;
}

bool QMTestScene2::init() {
    if (!Scene::init()) return false;
    scheduleOnce(
        [this](float) {
            engine::HttpRequest request;
            request.url = testPageUrl();
            request.method = engine::HttpMethod::Post;
            // The scene may be gone when the reply comes: the callback keeps it alive.
            retain();
            request.callback = [this](engine::HttpClient&, const engine::HttpResponse& response) {
                if (response.succeeded) {
                    VevovOveDede::HttpMessage::TestMsg message;
                    // A failed request skips this line, so the previous count stays.
                    lastEntries_ = message.ParseFromString(response.body) ? message.t_size() : -1;
                }
                release();
            };
            if (!engine::HttpClient::getInstance()->send(std::move(request))) release();
        },
        0.0f, "delay");
    return true;
}
