#include "DevServerStack.h"
#include "support/TestServerOptions.h"

#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/app/Director.h"
#include "engine/base/TaskQueue.h"
#include "engine/scene/Scene.h"

namespace transporttest {

using namespace std::chrono_literals;

// What the start and login screens would keep of their replies.
class DevServerStack::LoginScreen {
public:
    LoginScreen() {
        ObserverCenter* center = ObserverCenter::getInstance();
        center->addServerObserver(this, &LoginScreen::onServerIp, 65, 0);
        center->addServerObserver(this, &LoginScreen::onGuid, 1, 0);
    }
    ~LoginScreen() {
        ObserverCenter::getInstance()->removeServerObserver(this, 65);
        ObserverCenter::getInstance()->removeServerObserver(this, 1);
    }
    void onServerIp(const QMHttpResponse& r) {
        const auto* reply = r.body<pb::OnReqGetServerIPData>();
        if (r.rstCode == 0 && reply) {
            addressTaken = HttpTool::getInstance()->setServerAddr(reply->ip(), reply->port());
        }
    }
    void onGuid(const QMHttpResponse& r) {
        const auto* reply = r.body<pb::OnReqFastRegisterLoginData>();
        if (r.rstCode == 0 && reply) {
            PlayerNetData::getInstance()->m_Guid = reply->guid();
        }
    }
    bool addressTaken = false;
};

DevServerStack::DevServerStack() = default;
DevServerStack::~DevServerStack() = default;

void DevServerStack::SetUp() {
    TransportTest::SetUp();
    server = std::make_unique<devserver::DevServer>(enginetest::testServerOptions(7));
    ASSERT_TRUE(server->start());
    http()->setBackend(nullptr); // the engine's client
    PlayerNetDataHelper::setDeviceClock({});
    director()->runWithScene(engine::Scene::create());
    QMServerLogic::getInstance();
    screen_ = std::make_unique<LoginScreen>();
}

void DevServerStack::TearDown() {
    screen_.reset();
    TransportTest::TearDown();
    server->stop();
}

engine::Director* DevServerStack::director() { return engine::Director::getInstance(); }

bool DevServerStack::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        director()->getTaskQueue()->waitForTasks(20ms);
        director()->stepFrames(1);
    }
    return true;
}

void DevServerStack::loginAndEnter() {
    // The start scene's default address: here the server's free port.
    ASSERT_TRUE(http()->setServerAddr("localhost", server->port()));
    auto ip = std::make_unique<pb::ReqGetServerIPData>();
    ip->set_version("1.0.0");
    ip->set_channel("10000000");
    http()->send(RequestId::ReqGetServerIP, std::move(ip), false);
    ASSERT_TRUE(runUntil([&] { return screen_->addressTaken; }));
    EXPECT_EQ(http()->getBaseAddress(), server->baseUrl());

    auto guest = std::make_unique<pb::ReqFastRegisterLoginData>();
    guest->set_imei("imei-e2e");
    guest->set_channel("10000000");
    http()->send(RequestId::ReqFastRegisterLogin, std::move(guest), true);
    ASSERT_TRUE(runUntil([] { return !PlayerNetData::getInstance()->m_Guid.empty(); }));

    auto servers = std::make_unique<pb::ReqAllServerListData>();
    servers->set_channel("10000000");
    http()->send(RequestId::ReqAllServerListInfo, std::move(servers), true);
    ASSERT_TRUE(runUntil([] { return !PlayerNetData::getInstance()->m_AllServers.empty(); }));
    PlayerNetData::getInstance()->m_ServerId = PlayerNetData::getInstance()->m_AllServers[0].serverid();

    http()->send(RequestId::ReqEnterServer, nullptr, true);
    QMServerLogic* logic = QMServerLogic::getInstance();
    // The count is of response ids applied, and a fetch part may arrive first as a refresh response of another
    // request's reply (the day's reset, say) while its own request is still on its way: so the road has ended only
    // when the transport holds no request any more. Reading the server's record, or faulting a fetch id, before
    // then would race the rest of the batch.
    ASSERT_TRUE(runUntil([&] {
        return logic->getNetDataCountTotal() == 16 && logic->getNetDataCount() == logic->getNetDataCountTotal() &&
            http()->liveCount() == 0;
    }));
    // A refresh response appended to an earlier reply can complete the count
    // while a fetch's own reply is still on its way; the road ends with none.
    ASSERT_TRUE(runUntil([&] { return http()->liveCount() == 0; }));
    EXPECT_EQ(ui.loading, 0);
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_TRUE(ui.toasts.empty());
}

} // namespace transporttest
