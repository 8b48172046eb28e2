// The transport, the server logic and the restart against the development
// server on loopback, through the engine's HTTP client and the real director
// stepped frame by frame. The test plays the screens' part: it sends what
// the start and login scenes send and reads their replies at priority 0.

#include "Classes/Net/Transport/TransportTestKit.h"

#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Foundation/UI/QMSharedInterface.h"
#include "Classes/Net/Logic/QMGameLogic.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "devserver/core/DevServer.h"
#include "engine/app/Director.h"
#include "engine/base/TaskQueue.h"
#include "engine/input/TouchInjector.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/ui/Button.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

#include <chrono>
#include <functional>
#include <memory>
#include <set>

namespace transporttest {
namespace {

using namespace std::chrono_literals;

// What the login screens would keep of their replies.
class LoginScreen {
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

// Counts the failure records of one response id.
class FailureWatch {
public:
    explicit FailureWatch(int id) : id_(id) { ObserverCenter::getInstance()->addServerObserver(this, &FailureWatch::on, id, 0); }
    ~FailureWatch() { ObserverCenter::getInstance()->removeServerObserver(this, id_); }
    void on(const QMHttpResponse& r) { failures += r.rstCode == QMHttpResponse::kTransportFailure ? 1 : 0; }
    int failures = 0;

private:
    int id_;
};

class TransportRoadTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        devserver::DevServerOptions options;
        options.port = 0;
        options.dataDir = QM_ASSETS_DIR "/data";
        options.passwordIterations = 1000;
        options.seed = 7;
        options.quiet = true;
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(server->start());
        http()->setBackend(nullptr); // the engine's client
        PlayerNetDataHelper::setDeviceClock({});
        director()->runWithScene(engine::Scene::create());
        QMServerLogic::getInstance();
        screen = std::make_unique<LoginScreen>();
    }
    void TearDown() override {
        screen.reset();
        TransportTest::TearDown();
        server->stop();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // Steps frames, waiting for completions between them, until `done` holds.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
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

    // From request 65 to the last reply of the fetch batch.
    void loginAndEnter() {
        // The start scene's default address: the dev server listens on a free port.
        ASSERT_TRUE(http()->setServerAddr("localhost", server->port()));
        auto ip = std::make_unique<pb::ReqGetServerIPData>();
        ip->set_version("1.0.0");
        ip->set_channel("10000000");
        http()->send(RequestId::ReqGetServerIP, std::move(ip), false);
        ASSERT_TRUE(runUntil([&] { return screen->addressTaken; }));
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
        ASSERT_TRUE(runUntil([&] {
            return logic->getNetDataCountTotal() == 16 && logic->getNetDataCount() == logic->getNetDataCountTotal();
        }));
        EXPECT_EQ(ui.loading, 0);
        EXPECT_TRUE(ui.dialogs.empty());
        EXPECT_TRUE(ui.toasts.empty());
    }

    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<LoginScreen> screen;
};

TEST_F(TransportRoadTest, LoginRoadFromTheServerAddressToTheCompletedFetch) {
    loginAndEnter();
    PlayerNetData* player = PlayerNetData::getInstance();
    EXPECT_FALSE(player->m_Cookie.empty());
    ASSERT_NE(player->m_BaseInfo, nullptr);
    EXPECT_EQ(player->m_Heroes.size(), 3u);
    EXPECT_EQ(player->getCurrency(CURRENCY_GOLD), 10000);
    EXPECT_FALSE(player->m_StoryTeams.empty());
    EXPECT_NE(player->getPower(POWER_STORY), nullptr);

    // The server saw the whole batch (in the order the parallel transfers
    // arrived), each envelope with the fresh cookie.
    std::set<int> batch;
    for (const devserver::SeenRequest& seen : server->requestsSeen()) {
        if ((seen.requestId >= 8 && seen.requestId <= 22) || seen.requestId == 31) {
            EXPECT_TRUE(batch.insert(seen.requestId).second) << seen.requestId;
            EXPECT_EQ(seen.cookie, player->m_Cookie);
            EXPECT_TRUE(seen.bodyType.empty());
        }
    }
    EXPECT_EQ(batch, (std::set<int>{8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 31}));
}

TEST_F(TransportRoadTest, RetryRangeCodeIsAnsweredByTheResendThePlayerAsksFor) {
    loginAndEnter();
    PlayerNetData::getInstance()->clearHero();
    server->setFault(11, {devserver::FaultKind::ResultCode, 0, 2001, 1});
    http()->send(RequestId::ReqGetUserHero, nullptr, true);
    ASSERT_TRUE(runUntil([&] { return ui.openDialogs() == 1; }));
    EXPECT_EQ(ui.lastDialog()->kind, QMTransportUi::DIALOG_OK_CANCEL);
    EXPECT_NE(ui.lastDialog()->text.find("是否重试？"), std::string::npos);
    EXPECT_TRUE(PlayerNetData::getInstance()->m_Heroes.empty());

    ui.pressOk();
    ASSERT_TRUE(runUntil([] { return PlayerNetData::getInstance()->m_Heroes.size() == 3; }));
    EXPECT_EQ(server->requestCount(11), 2u + 0u + 1u) << "batch, refused try, resend";
    EXPECT_EQ(ui.loading, 0);
    EXPECT_EQ(http()->liveCount(), 0u);
}

TEST_F(TransportRoadTest, FatalCodeRestartsTheGameOnTheLoginScene) {
    loginAndEnter();
    server->setFault(9, {devserver::FaultKind::ResultCode, 0, 3001, 1});
    http()->send(RequestId::ReqGetUserPower, nullptr, true);
    ASSERT_TRUE(runUntil([&] { return ui.openDialogs() == 1; }));
    EXPECT_EQ(ui.lastDialog()->kind, QMTransportUi::DIALOG_OK);
    EXPECT_EQ(http()->liveCount(), 0u);

    ui.pressOk();
    ASSERT_TRUE(runUntil([] {
        const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running && running->getName() == "LoginScene";
    }));
    EXPECT_EQ(PlayerNetData::getInstance()->m_BaseInfo, nullptr);
    EXPECT_TRUE(PlayerNetData::getInstance()->m_Heroes.empty());
    EXPECT_EQ(QMServerLogic::getInstance()->getNetDataCountTotal(), 0);
    EXPECT_FALSE(PlayerNetData::getInstance()->m_Guid.empty()) << "the login road writes the identity again";
}

TEST_F(TransportRoadTest, DroppedConnectionGivesTheRetryDialogAndTheFailureRecord) {
    loginAndEnter();
    FailureWatch watch(9);
    PlayerNetData::getInstance()->clearPower();
    server->setFault(9, {devserver::FaultKind::Drop, 0, 0, 1});
    http()->send(RequestId::ReqGetUserPower, nullptr, true);
    ASSERT_TRUE(runUntil([&] { return ui.openDialogs() == 1; }));
    EXPECT_EQ(ui.lastDialog()->text.rfind("服务器连接失败，是否重试？code = ", 0), 0u) << ui.lastDialog()->text;
    EXPECT_EQ(watch.failures, 1);
    EXPECT_EQ(ui.loading, 0);

    ui.pressOk();
    ASSERT_TRUE(runUntil([] { return PlayerNetData::getInstance()->getPower(POWER_STORY) != nullptr; }));
    EXPECT_EQ(watch.failures, 1);
    EXPECT_EQ(http()->liveCount(), 0u);
}

TEST_F(TransportRoadTest, ReplyThatArrivesAfterARestartIsDropped) {
    loginAndEnter();
    server->setFault(11, {devserver::FaultKind::Delay, 300, 0, 1});
    http()->send(RequestId::ReqGetUserHero, nullptr, true);
    QMGameLogic::getInstance()->restartGame();
    ASSERT_TRUE(server->waitForRequest(11, 5s, 2));
    ASSERT_TRUE(runUntil([&] { return ui.loading == 0; }));
    EXPECT_TRUE(PlayerNetData::getInstance()->m_Heroes.empty()) << "the old session's heroes stay out";
    EXPECT_EQ(http()->liveCount(), 0u);
}

TEST_F(TransportRoadTest, TheGamesOwnRetryDialogResendsWhenItsOkIsTapped) {
    engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR});
    engine::registerWidgetReaders();
    QMSharedInterface::resetInstance();
    http()->setUi(nullptr); // the global UI services
    engine::TouchInjector touch(*director()->getEventDispatcher());
    loginAndEnter();

    PlayerNetData::getInstance()->clearHero();
    server->setFault(11, {devserver::FaultKind::ResultCode, 0, 2001, 1});
    http()->send(RequestId::ReqGetUserHero, nullptr, true);
    QMCommonDialog* dialog = nullptr;
    ASSERT_TRUE(runUntil([&] {
        for (engine::Node* child : director()->getRunningScene()->getChildren()) {
            dialog = dialog ? dialog : dynamic_cast<QMCommonDialog*>(child);
        }
        return dialog != nullptr;
    }));
    EXPECT_EQ(dialog->getKind(), 1);
    EXPECT_EQ(dialog->getLocalZOrder(), 1000);
    EXPECT_EQ(QMSharedInterface::getInstance()->getLoadingCircleCount(), 0);

    director()->stepFrames(30); // the opening animation blocks touches
    ASSERT_TRUE(touch.tapNode(dialog->getOkButton()));
    ASSERT_TRUE(runUntil([] { return PlayerNetData::getInstance()->m_Heroes.size() == 3; }));
    EXPECT_EQ(http()->liveCount(), 0u);
    QMSharedInterface::resetInstance();
}

} // namespace
} // namespace transporttest
