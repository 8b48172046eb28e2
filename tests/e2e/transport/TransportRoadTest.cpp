// The transport, the server logic and the restart against the development
// server on loopback, through the engine's HTTP client and the real director
// stepped frame by frame. The test plays the screens' part: it sends what
// the start and login scenes send and reads their replies at priority 0.

#include "DevServerStack.h"

#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Logic/QMGameLogic.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "devserver/core/DevServer.h"
#include "engine/app/Director.h"
#include "engine/input/TouchInjector.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

#include <chrono>
#include <memory>
#include <set>

namespace transporttest {
namespace {

using namespace std::chrono_literals;

// Counts the failure records of one response id.
class FailureWatch {
public:
    // The id is kept because the destructor needs it to unregister. The observer center is handed
    // this object's own pointer, so the watch must stay at one address while it is registered.
    explicit FailureWatch(int id) : id_(id) {
        ObserverCenter::getInstance()->addServerObserver(this, &FailureWatch::on, id, 0);
    }
    ~FailureWatch() { ObserverCenter::getInstance()->removeServerObserver(this, id_); }
    // The observer runs for successful replies of the id as well, and those add 0. This is why a
    // resend that succeeds leaves the count where the failed try put it.
    void on(const QMHttpResponse& r) { failures += r.rstCode == QMHttpResponse::kTransportFailure ? 1 : 0; }
    int failures = 0;

private:
    int id_;
};

using TransportRoadTest = DevServerStack;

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
    // The record also holds the login requests 65, 1, 57 and 5, so the filter picks out the fetch
    // ids: 8 to 22 is fifteen, and 31 makes sixteen, the total loginAndEnter() waits for. A failed
    // insert exposes an id sent twice, and the set comparison after the loop exposes one that is
    // missing.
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
    // The login has already stored three heroes. Without this clear, the wait for three heroes
    // after the OK press would hold at once and prove nothing about the resend.
    PlayerNetData::getInstance()->clearHero();
    // The last value limits the fault to one request: the first try gets code 2001, and the resend
    // reaches the server's normal answer.
    server->setFault(11, {devserver::FaultKind::ResultCode, 0, 2001, 1});
    http()->send(RequestId::ReqGetUserHero, nullptr, true);
    ASSERT_TRUE(runUntil([&] { return ui.openDialogs() == 1; }));
    EXPECT_EQ(ui.lastDialog()->kind, QMTransportUi::DIALOG_OK_CANCEL);
    EXPECT_NE(ui.lastDialog()->text.find("是否重试？"), std::string::npos);
    EXPECT_TRUE(PlayerNetData::getInstance()->m_Heroes.empty());

    ui.pressOk();
    ASSERT_TRUE(runUntil([] { return PlayerNetData::getInstance()->m_Heroes.size() == 3; }));
    // The server counts refused requests too: one from the login batch, one refused with 2001 and
    // one resent, 3 in all.
    EXPECT_EQ(server->requestCount(11), 2u + 0u + 1u) << "batch, refused try, resend";
    EXPECT_EQ(ui.loading, 0);
    EXPECT_EQ(http()->liveCount(), 0u);
}

TEST_F(TransportRoadTest, FatalCodeRestartsTheGameOnTheLoginScene) {
    loginAndEnter();
    // Code 3001 takes another path than 2001: the dialog offers only OK, and the transport holds
    // no request while it is open, so pressing OK leads to the restart and not to a resend.
    server->setFault(9, {devserver::FaultKind::ResultCode, 0, 3001, 1});
    http()->send(RequestId::ReqGetUserPower, nullptr, true);
    ASSERT_TRUE(runUntil([&] { return ui.openDialogs() == 1; }));
    EXPECT_EQ(ui.lastDialog()->kind, QMTransportUi::DIALOG_OK);
    EXPECT_EQ(http()->liveCount(), 0u);

    ui.pressOk();
    // The scene change needs further frames after the press, so the test polls for it. The pointer
    // is checked first because the director may have no running scene at that moment.
    ASSERT_TRUE(runUntil([] {
        const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running && running->getName() == "LoginScene";
    }));
    EXPECT_EQ(PlayerNetData::getInstance()->m_BaseInfo, nullptr);
    EXPECT_TRUE(PlayerNetData::getInstance()->m_Heroes.empty());
    EXPECT_EQ(QMServerLogic::getInstance()->getNetDataCountTotal(), 0);
    // The restart empties the player's data and sets the fetch total from 16 back to 0, but the
    // guid stays set.
    EXPECT_FALSE(PlayerNetData::getInstance()->m_Guid.empty()) << "the login road writes the identity again";
}

TEST_F(TransportRoadTest, DroppedConnectionGivesTheRetryDialogAndTheFailureRecord) {
    loginAndEnter();
    FailureWatch watch(9);
    // Power from the login would satisfy the last wait at once, so it is cleared and only the
    // resend's reply can bring it back.
    PlayerNetData::getInstance()->clearPower();
    server->setFault(9, {devserver::FaultKind::Drop, 0, 0, 1});
    http()->send(RequestId::ReqGetUserPower, nullptr, true);
    ASSERT_TRUE(runUntil([&] { return ui.openDialogs() == 1; }));
    // rfind with position 0 matches only at the start of the text, so this checks the prefix and
    // leaves the code after it free to vary.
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
    // The delay keeps the reply on its way while restartGame() runs on the next lines. No frame is
    // stepped between the send and the restart, so the reply belongs to the session that has
    // ended.
    server->setFault(11, {devserver::FaultKind::Delay, 300, 0, 1});
    http()->send(RequestId::ReqGetUserHero, nullptr, true);
    QMGameLogic::getInstance()->restartGame();
    // Request 11 was seen once in the login batch, so the test waits for the second. Without this
    // wait the heroes could be empty merely because the request had not arrived yet.
    ASSERT_TRUE(server->waitForRequest(11, 5s, 2));
    ASSERT_TRUE(runUntil([&] { return ui.loading == 0; }));
    EXPECT_TRUE(PlayerNetData::getInstance()->m_Heroes.empty()) << "the old session's heroes stay out";
    EXPECT_EQ(http()->liveCount(), 0u);
}

TEST_F(TransportRoadTest, TheGamesOwnRetryDialogResendsWhenItsOkIsTapped) {
    engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR});
    engine::registerWidgetReaders();
    // The shared interface is a singleton that outlives a test. Resetting it here and at the end
    // keeps loading counts and dialogs from passing between tests.
    QMSharedInterface::resetInstance();
    http()->setUi(nullptr); // the global UI services
    engine::TouchInjector touch(*director()->getEventDispatcher());
    loginAndEnter();

    PlayerNetData::getInstance()->clearHero();
    server->setFault(11, {devserver::FaultKind::ResultCode, 0, 2001, 1});
    http()->send(RequestId::ReqGetUserHero, nullptr, true);
    QMCommonDialog* dialog = nullptr;
    // The dialog is looked for among the running scene's direct children, and the first match is
    // kept. The scene is asked for again on each pass, so a scene change during the wait does no
    // harm.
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
    // The tap goes through the event dispatcher to the real button, so this covers the path from
    // touch to resend that ui.pressOk() skips in the other tests.
    ASSERT_TRUE(touch.tapNode(dialog->getOkButton()));
    ASSERT_TRUE(runUntil([] { return PlayerNetData::getInstance()->m_Heroes.size() == 3; }));
    EXPECT_EQ(http()->liveCount(), 0u);
    QMSharedInterface::resetInstance();
}

} // namespace
} // namespace transporttest
