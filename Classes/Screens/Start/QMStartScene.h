#pragma once
// The first scene: the start picture (a full-screen health notice), the
// process-wide services every later screen needs (logic singletons, shader
// cache, local settings, UI services), the back key for the rest of the
// process, and request 65 for the game server's address. Once at least one
// second has passed and the address has arrived, the picture fades out in
// 0.5 s and the static-data update takes over.
//
// Main thread only.

#include "engine/scene/Scene.h"

#include <string>

namespace engine {
class Sprite;
}
class QMHttpResponse;

class QMStartScene : public engine::Scene {
public:
    static constexpr const char* kPicture = "jkyxzg.jpg";
    static constexpr float kMinimumShowTime = 1.0f;
    static constexpr float kFadeTime = 0.5f;
    static constexpr const char* kTestServerLabel = "测试服";
    static constexpr const char* kDeveloperServerLabel = "开发服";

    static QMStartScene* createScene();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float delta) override;

    void onReqGetServerIP(const QMHttpResponse& response);

    // The server mode an address reached at start-up stands for: 2 when it is
    // the test server's (the setting QM_TEST_SERVER_HOST), 3 the developer
    // server's (QM_DEV_SERVER_HOST), else 1. Unset settings match nothing.
    static int serverModeOfAddress(const std::string& ip);

    float getElapsed() const { return elapsed_; }
    bool isAddressReceived() const { return addressReceived_; }
    bool isLeaving() const { return leaving_; }
    engine::Sprite* getStartPicture() const { return picture_; }

private:
    void sendServerIpRequest();
    void leave();
    static void installBackKey();

    engine::Sprite* picture_ = nullptr;
    float elapsed_ = 0.0f;
    bool addressReceived_ = false;
    bool leaving_ = false;
};
