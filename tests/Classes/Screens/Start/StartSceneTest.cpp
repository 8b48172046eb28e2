// The start scene on the fixed clock with canned replies: when it leaves for
// the data update, which address labels it shows, what it sends, and the back
// key that outlives it.

#include "support/ScreenTestKit.h"

#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Screens/Start/QMStartScene.h"
#include "Classes/Screens/Update/QMUpdateResource.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

#include <cstdlib>

namespace {

using screentest::ScreenTest;
namespace pb = VevovOveDede::HttpMessage;

// Shows the start scene, answers its address request with canned replies and checks where it goes
// next. replyAddress delivers the server address; the scene then leaves for the data update, but
// not before its first second is over. Labels and services live outside the scene, on the
// notification node and in singletons, so they outlast it and a test that counts them has to reset
// them first. The test and developer hosts come from environment variables, which must be set
// before the scene is shown.
class StartSceneTest : public ScreenTest {
protected:
    void TearDown() override {
        // Environment variables belong to the whole process and would reach later tests. Unsetting
        // one that was not set does no harm.
        unsetenv("QM_TEST_SERVER_HOST");
        unsetenv("QM_DEV_SERVER_HOST");
        ScreenTest::TearDown();
    }
    void replyAddress(const std::string& ip, int port = 9300) {
        pb::OnReqGetServerIPData body;
        body.set_ip(ip);
        body.set_port(port);
        answer(RequestId::ReqGetServerIP, 0, &body);
    }
    // Labels the start scene put on the notification node.
    std::vector<std::string> serverLabels() const {
        std::vector<std::string> out;
        for (engine::Node* child : QMSharedInterface::getInstance()->m_NotifyLayer->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            // The z order of 1000 tells the server labels from other labels on the same layer.
            if (label && label->getLocalZOrder() == 1000) out.push_back(label->getString());
        }
        return out;
    }
};

TEST_F(StartSceneTest, AReplyInsideTheFirstSecondFadesOnTheFrameThatFindsOneSecondElapsed) {
    QMStartScene* start = show(QMStartScene::createScene());
    frames(1);
    ASSERT_EQ(postCount(RequestId::ReqGetServerIP), 1) << "sent on the frame after init";
    const auto sent = sentBody<pb::ReqGetServerIPData>(RequestId::ReqGetServerIP);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->version(), "1.2.3");
    EXPECT_EQ(sent->channel(), "10000000");
    EXPECT_EQ(ui.loadingAdds, 0) << "no loading circle for the address";

    frames(10);
    // About eleven frames in, roughly 0.18 s, so the reply comes well before the second is over.
    replyAddress("127.0.0.1");
    EXPECT_EQ(http()->getBaseAddress(), "http://127.0.0.1:9300/");
    while (!start->isLeaving()) {
        // Ends the loop with a failure if the scene does not start leaving; without it the loop
        // could run forever.
        ASSERT_LT(start->getElapsed(), 1.1f);
        frames(1);
    }
    // Elapsed grows after the test: the frame that saw >= 1 s added one more step.
    EXPECT_GE(start->getElapsed(), 1.0f + 1.0f / 60.0f);
    // The frame that found the second over can be almost a step past it and then adds its own, so
    // elapsed stays under 1 + 2/60. The extra half step is room for float rounding.
    EXPECT_LT(start->getElapsed(), 1.0f + 2.5f / 60.0f);
    // Time for the fade, and then a frame for the scene change.
    seconds(0.5f);
    frames(1);
    EXPECT_NE(dynamic_cast<QMUpdateResource*>(running()), nullptr);
}

TEST_F(StartSceneTest, AReplyAfterTheFirstSecondFadesOnTheNextFrame) {
    QMStartScene* start = show(QMStartScene::createScene());
    seconds(1.5f);
    // Time alone must not make it leave; it still has no address.
    EXPECT_FALSE(start->isLeaving());
    const float before = start->getElapsed();
    replyAddress("127.0.0.1"); // handled at the start of this frame, seen by its update
    EXPECT_TRUE(start->isLeaving());
    // At most one step of 1/60 s was added, with half a step for rounding, so the fade began on
    // the very frame that took the reply.
    EXPECT_LE(start->getElapsed(), before + 1.5f / 60.0f);
    seconds(0.5f);
    frames(1);
    EXPECT_NE(dynamic_cast<QMUpdateResource*>(running()), nullptr);
}

TEST_F(StartSceneTest, AFailedOrRefusedReplyLeavesItWaitingOnThePicture) {
    QMStartScene* start = show(QMStartScene::createScene());
    frames(1);
    // Fails the request at its position in the list of posts, as opposed to the refusal below,
    // which is a reply with an error code.
    backend.fail(static_cast<size_t>(lastPost(RequestId::ReqGetServerIP)), 0);
    seconds(2);
    EXPECT_EQ(running(), start);
    ASSERT_EQ(ui.openDialogs(), 1) << "the transport's retry dialog is the way on";
    ui.pressOk();
    frames(1);
    // Pressing OK sent the request again.
    ASSERT_EQ(postCount(RequestId::ReqGetServerIP), 2);
    // A nonzero code without a body: the scene has no address to take and stays.
    answer(RequestId::ReqGetServerIP, 1001);
    seconds(2);
    EXPECT_FALSE(start->isAddressReceived());
    EXPECT_EQ(running(), start);
}

TEST_F(StartSceneTest, OnlyTheTestAndDeveloperAddressesShowALabelAndSetTheMode) {
    setenv("QM_TEST_SERVER_HOST", "10.0.0.2", 1);
    setenv("QM_DEV_SERVER_HOST", "10.0.0.3", 1);
    const struct {
        const char* ip;
        int mode;
        std::vector<std::string> labels;
    } cases[] = {
        {"10.0.0.9", 1, {}},
        {"10.0.0.2", 2, {"测试服"}},
        {"10.0.0.3", 3, {"开发服"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ip);
        // Drops the labels of the previous case, which would otherwise be counted again.
        QMSharedInterface::resetInstance();
        // The mode is kept outside the scene, so a 3 from one case would carry into the next.
        http()->m_serverMode = 1;
        show(QMStartScene::createScene());
        frames(1);
        replyAddress(c.ip);
        EXPECT_EQ(http()->m_serverMode, c.mode);
        EXPECT_EQ(serverLabels(), c.labels);
    }
}

TEST_F(StartSceneTest, BringsUpTheServicesAndKeepsTheBackKeyForLaterScenes) {
    // Neither service stands before the scene: what it builds is seen from outside, without asking for them.
    QMServerLogic::resetInstance();
    QMSharedInterface::resetInstance();
    engine::Director* director = engine::Director::getInstance();
    // One of the observed ids is enough as a sample.
    const int observed = *QMServerLogic::observedIds().begin();
    ObserverCenter* hub = ObserverCenter::getInstance();
    // Taken as a baseline, because others may observe the same id; the checks look for one more,
    // not for a total.
    const size_t before = hub->serverObserverCount(observed);
    ASSERT_EQ(director->getNotificationNode(), nullptr);

    show(QMStartScene::createScene());
    EXPECT_EQ(hub->serverObserverCount(observed), before + 1) << "the server logic observes the replies";
    ASSERT_NE(director->getNotificationNode(), nullptr);
    EXPECT_EQ(director->getNotificationNode()->getName(), "NotifyLayer");

    show(QMStartScene::createScene()); // built again by name: still one listener
    // A plain scene replaces the start scene, so what answers the back key below has outlived it.
    show(engine::Scene::create());
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    EXPECT_EQ(hub->serverObserverCount(observed), before + 1) << "built again: the same server logic";
    dispatcher->dispatchKeyboard(engine::KeyCode::Back, true);
    EXPECT_EQ(host.moreGames, 0) << "the page opens when the key is released";
    dispatcher->dispatchKeyboard(engine::KeyCode::Back, false);
    dispatcher->dispatchKeyboard(engine::KeyCode::Enter, false);
    // One page for one release. Two start scenes were built, so a listener for each would have
    // given 2, and releasing Enter adds nothing.
    EXPECT_EQ(host.moreGames, 1);
}

} // namespace
