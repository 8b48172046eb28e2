// Publisher logins and payments on every channel against the development
// server on loopback: the engine's HTTP client, the real director stepped
// frame by frame, the desktop host playing the phone and its publisher. The
// test plays the login screens' part (guid from replies 1 and 72).

#include "Classes/Net/Transport/TransportTestKit.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Host/QMHostCallbacks.h"
#include "Classes/Foundation/Host/QMDesktopHost.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/Sdk/SdkEventLog.h"
#include "Classes/Net/Sdk/SdkManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "support/TestServerOptions.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "devserver/core/DevServer.h"
#include "engine/app/Director.h"
#include "engine/base/TaskQueue.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace pb = VevovOveDede::HttpMessage;

constexpr int kPayCode = 100001; // 60 diamonds for 600 hundredths

// What the login screens keep: the guid of replies 1 and 72.
class LoginScreen {
public:
    LoginScreen() {
        ObserverCenter::getInstance()->addServerObserver(this, &LoginScreen::onGuest, 1, 0);
        ObserverCenter::getInstance()->addServerObserver(this, &LoginScreen::onChannelLogin, 72, 0);
    }
    ~LoginScreen() {
        ObserverCenter::getInstance()->removeServerObserver(this, 1);
        ObserverCenter::getInstance()->removeServerObserver(this, 72);
    }
    void onGuest(const QMHttpResponse& r) {
        if (const auto* reply = r.body<pb::OnReqFastRegisterLoginData>(); r.rstCode == 0 && reply) {
            PlayerNetData::getInstance()->m_Guid = reply->guid();
        }
    }
    void onChannelLogin(const QMHttpResponse& r) {
        if (const auto* reply = r.body<pb::OnReqChannelRegistLoginData>(); r.rstCode == 0 && reply) {
            PlayerNetData::getInstance()->m_Guid = reply->guid();
        }
    }
};

class SdkPaymentRoadTest : public transporttest::TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        server = std::make_unique<devserver::DevServer>(enginetest::testServerOptions(11));
        ASSERT_TRUE(server->start());
        http()->setBackend(nullptr); // the engine's client
        ASSERT_TRUE(http()->setServerAddr("127.0.0.1", server->port()));
        PlayerNetDataHelper::setDeviceClock({});
        director()->runWithScene(engine::Scene::create());
        ASSERT_TRUE(
            QMDataManager::getInstance()->m_PayCodeInfo->ReadInfoFromJsonFile(QM_ASSETS_DIR "/data/SD_PayCode.json"));
        engine::DeviceInfo::resetInstance();
        host.setBaseAddressProvider([] { return HttpTool::getInstance()->getBaseAddress(); });
        JniFunc::setHost(&host);
        QMServerLogic::getInstance();
        SdkManager::getInstance();
        screen = std::make_unique<LoginScreen>();
        events = std::make_unique<sdktest::SdkEventLog>();
    }
    void TearDown() override {
        events.reset();
        screen.reset();
        SdkManager::resetInstance();
        JniFunc::setHost(nullptr);
        engine::DeviceInfo::resetInstance();
        TransportTest::TearDown();
        server->stop();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // Steps frames, waiting for completions between them, until `done` holds.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            director()->getTaskQueue()->waitForTasks(5ms);
            director()->stepFrames(1);
        }
        return true;
    }

    // The login the channel uses, then server 1 and its fetch batch.
    void loginAndEnter(const std::string& channel) {
        engine::DeviceInfo::getInstance()->setChannel(channel);
        engine::DeviceInfo::getInstance()->setDeviceId("e2e-" + channel);
        if (channel == JniFunc::CHANNEL_ORVO_SDK) {
            SdkManager::getInstance()->login();
        } else {
            auto guest = std::make_unique<pb::ReqFastRegisterLoginData>();
            guest->set_imei(JniFunc::getImei());
            guest->set_channel(channel);
            http()->send(RequestId::ReqFastRegisterLogin, std::move(guest), true);
        }
        ASSERT_TRUE(runUntil([] { return !PlayerNetData::getInstance()->m_Guid.empty(); }));
        PlayerNetData::getInstance()->m_ServerId = 1;
        http()->send(RequestId::ReqEnterServer, nullptr, true);
        QMServerLogic* logic = QMServerLogic::getInstance();
        // Every fetch request answered, not only every part applied (a part may come first as a refresh response).
        ASSERT_TRUE(runUntil([&] {
            return logic->getNetDataCountTotal() > 0 && logic->getNetDataCount() == logic->getNetDataCountTotal() &&
                http()->liveCount() == 0;
        }));
        // The count can be complete while a fetch's own reply is still on its way.
        ASSERT_TRUE(runUntil([&] { return http()->liveCount() == 0; }));
        ASSERT_EQ(ui.loading, 0);
    }

    std::unique_ptr<devserver::DevServer> server;
    QMDesktopHost host;
    std::unique_ptr<LoginScreen> screen;
    std::unique_ptr<sdktest::SdkEventLog> events;
};

struct ChannelCase {
    const char* channel;
    // What the host is handed, the order number where "#" stands (the
    // publisher's text goes on with the signature).
    const char* handed;
};

class PaymentOnChannel : public SdkPaymentRoadTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(PaymentOnChannel, IsPaidPolledAndDelivered) {
    const ChannelCase& c = GetParam();
    loginAndEnter(c.channel);
    if (std::string(c.channel) == JniFunc::CHANNEL_ORVO_SDK) {
        EXPECT_EQ(PlayerNetData::getInstance()->m_AccountId, "desktop_e2e-20000001");
        EXPECT_EQ(host.loginCalls(), 1);
        EXPECT_EQ(server->requestCount(72), 1u);
    }
    const int64_t diamondsBefore = PlayerNetData::getInstance()->getCurrency(CURRENCY_DIAMOND);

    SdkManager::getInstance()->pay(kPayCode);
    ASSERT_TRUE(runUntil([&] { return !events->seen.empty(); }));
    EXPECT_EQ(events->seen, std::vector<std::string>{"result 100001"});
    ASSERT_EQ(host.payCalls(), 1);
    const std::string orderId = QMDesktopHost::orderNumberOf(host.lastPayText());
    ASSERT_FALSE(orderId.empty());
    std::string expected = c.handed;
    expected.replace(expected.find('#'), 1, orderId);
    EXPECT_EQ(host.lastPayText().substr(0, expected.size()), expected);
    EXPECT_EQ(server->requestCount(61), 1u);
    EXPECT_EQ(server->requestCount(62), 1u);

    // The delivery's refresh responses reach the player state; the toast follows a frame later.
    ASSERT_TRUE(runUntil([&] {
        return std::find(ui.toasts.begin(), ui.toasts.end(), SdkManager::kPaySucceededToast) != ui.toasts.end();
    }));
    EXPECT_EQ(PlayerNetData::getInstance()->getCurrency(CURRENCY_DIAMOND), diamondsBefore + 60);
    EXPECT_EQ(ui.loading, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, PaymentOnChannel,
    ::testing::Values(
        ChannelCase{"10000000", R"({"id"="100001","orderId"="#","price"="6.00"})"},
        ChannelCase{"41040663", R"({"id"="100001","orderId"="#","price"="6.00"})"},
        ChannelCase{"20000001",
                    R"({"amount":"6.00","orderId":"#","accountId":"desktop_e2e-20000001","signType":"MD5","sign":")"}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) { return std::string("channel_") + info.param.channel; });

TEST_F(SdkPaymentRoadTest, AnOrderNeverDeliveredFailsAfterThreeRequests) {
    loginAndEnter(JniFunc::CHANNEL_OWN);
    server->setPayOutcome(10);
    SdkManager::getInstance()->pay(kPayCode);
    ASSERT_TRUE(runUntil([&] { return !events->seen.empty(); }));
    EXPECT_EQ(events->seen, std::vector<std::string>{"payFailed"});
    EXPECT_EQ(server->requestCount(62), 3u);
    // Nothing more is asked however long the game runs on.
    director()->stepFrames(600);
    EXPECT_EQ(server->requestCount(62), 3u);
    EXPECT_EQ(ui.loading, 0);
}

// Request 62 under every fault the transport can meet, once, then served: a
// fault that opens the retry dialog is answered by the player, and each order's
// poll ends in exactly one result however the retries went (a delivered order
// is never lost to a resend, a cancelled one fails once).
TEST_F(SdkPaymentRoadTest, EachOrderEndsInExactlyOneResultUnderInjectedFaults) {
    struct Case {
        const char* name;
        devserver::Fault fault;
        bool dialog; // the transport asks the player
        bool pressOk;
        const char* result;
        int diamonds; // delivered to the player
    };
    const Case cases[] = {
        {"dropped connection", {devserver::FaultKind::Drop, 0, 0, 1}, true, true, "result 100001", 60},
        {"delayed reply", {devserver::FaultKind::Delay, 300, 0, 1}, false, false, "result 100001", 60},
        {"HTTP 500", {devserver::FaultKind::Http500, 0, 0, 1}, true, true, "result 100001", 60},
        {"retry-range code", {devserver::FaultKind::ResultCode, 0, 2001, 1}, true, true, "result 100001", 60},
        {"unparsable reply", {devserver::FaultKind::Garbage, 0, 0, 1}, true, true, "result 100001", 60},
        {"retry-range code, cancelled", {devserver::FaultKind::ResultCode, 0, 2001, 1}, true, false, "payFailed", 0},
    };
    loginAndEnter(JniFunc::CHANNEL_OWN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events->seen.clear();
        ui.dialogs.clear();
        server->clearRequestsSeen();
        const int64_t diamondsBefore = PlayerNetData::getInstance()->getCurrency(CURRENCY_DIAMOND);
        server->setFault(62, c.fault);

        SdkManager::getInstance()->pay(kPayCode);
        ASSERT_TRUE(runUntil([&] { return !events->seen.empty() || ui.openDialogs() > 0; }));
        if (c.dialog) {
            ASSERT_EQ(ui.openDialogs(), 1);
            EXPECT_TRUE(events->seen.empty()) << "no result while the player decides";
            c.pressOk ? ui.pressOk() : ui.pressCancel();
        }
        ASSERT_TRUE(runUntil([&] { return !events->seen.empty(); }));
        // Nothing more comes, however long the game runs on.
        director()->stepFrames(400);
        ASSERT_TRUE(runUntil([&] { return http()->liveCount() == 0; }));
        EXPECT_EQ(events->seen, std::vector<std::string>{c.result});
        EXPECT_EQ(ui.openDialogs(), 0);
        EXPECT_EQ(server->requestCount(62), c.dialog && c.pressOk ? 2u : 1u);
        const std::string orderId = QMDesktopHost::orderNumberOf(host.lastPayText());
        EXPECT_EQ(SdkManager::getInstance()->pollsLeft(orderId), std::nullopt);
        ASSERT_TRUE(runUntil([&] {
            return PlayerNetData::getInstance()->getCurrency(CURRENCY_DIAMOND) == diamondsBefore + c.diamonds;
        }));
        EXPECT_EQ(ui.loading, 0);
    }
}

// The host reports one payment twice: while its order is still polled, and again after the order was delivered.
// Both repeats are logged and ignored: the month card is announced once (one "购买成功！", one EVENT_PAY_RESULT, on
// which the main menu would ask for the card's reward), and the server is asked about the order no more.
TEST_F(SdkPaymentRoadTest, APaymentReportedAgainBeforeAndAfterItsEndIsAnnouncedOnce) {
    constexpr int kMonthCard = 100007;
    loginAndEnter(JniFunc::CHANNEL_OWN);
    server->setPayOutcome(Constant::ORDER_STATUS_SUCCEED); // paid, not yet delivered: the poll waits
    SdkManager::getInstance()->pay(kMonthCard);
    ASSERT_TRUE(runUntil([&] { return server->requestCount(62) == 1 && http()->liveCount() == 0; }));
    const std::string orderId = QMDesktopHost::orderNumberOf(host.lastPayText());
    ASSERT_EQ(SdkManager::getInstance()->pollsLeft(orderId), SdkManager::kOrderPolls - 1);

    QMHostCallbacks::paySucceed(orderId); // before the end
    server->setPayOutcome(Constant::ORDER_STATUS_FINISH);
    ASSERT_TRUE(runUntil([&] { return !events->seen.empty(); }));
    ASSERT_TRUE(runUntil([&] { return http()->liveCount() == 0; }));
    EXPECT_EQ(server->requestCount(62), 2u) << "the poll's own repeat only";

    QMHostCallbacks::paySucceed(orderId); // after the end
    director()->stepFrames(400);
    ASSERT_TRUE(runUntil([&] { return http()->liveCount() == 0; }));
    EXPECT_EQ(events->seen, std::vector<std::string>{"result 100007"});
    EXPECT_EQ(std::count(ui.toasts.begin(), ui.toasts.end(), SdkManager::kPaySucceededToast), 1);
    EXPECT_EQ(server->requestCount(62), 2u);
    EXPECT_EQ(ui.loading, 0);
}

TEST_F(SdkPaymentRoadTest, AnUnverifiedPublisherLoginNeverSendsRequest72) {
    engine::DeviceInfo::getInstance()->setChannel(JniFunc::CHANNEL_ORVO_SDK);
    // The verification endpoint fails with a server error.
    server->setFault(devserver::FaultInjector::kVerifySid, {devserver::FaultKind::Http500, 0, 0, 1});
    SdkManager::getInstance()->login();
    ASSERT_TRUE(runUntil([&] { return !events->seen.empty(); }));
    EXPECT_EQ(events->seen, std::vector<std::string>{"loginFailed"});
    EXPECT_EQ(server->requestCount(72), 0u);
    EXPECT_TRUE(PlayerNetData::getInstance()->m_AccountId.empty());
    EXPECT_EQ(ui.loading, 0);
}

} // namespace
