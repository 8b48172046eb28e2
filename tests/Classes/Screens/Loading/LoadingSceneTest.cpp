// The loading scene: progress over the preload rows and the fetch replies,
// the main menu once both are complete, the sound events on leaving, and the
// click effect installed once per process.

#include "support/ScreenTestKit.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/QMTimeManager.h"
#include "Classes/Proto/MessageBodies.h"
#include "Classes/Screens/Guide/QMGuideManager.h"
#include "Classes/Screens/Loading/QMLoadingScene.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"

#include <fstream>

namespace {

using screentest::ScreenTest;
namespace pb = VevovOveDede::HttpMessage;

// Registers a bare scene under the main menu's name, so a test recognises the arrival by name
// without building the real menu. It also observes the sound events and keeps them in order in
// sounds.
class LoadingSceneTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        QMUIManager::registerScene("MainMenuScene", [] {
            engine::Scene* s = engine::Scene::create();
            s->setName("MainMenuScene");
            return s;
        });
        for (int id : {33, 34, 37, 38, 39, 40}) {
            ObserverCenter::getInstance()->addObserver(this, &LoadingSceneTest::onSound, id);
        }
    }
    void TearDown() override {
        // The same ids as in SetUp, since each was registered separately; one left out would keep
        // an observer on a destroyed fixture.
        for (int id : {33, 34, 37, 38, 39, 40}) ObserverCenter::getInstance()->removeObserver(this, id);
        ScreenTest::TearDown();
    }
    // Event 34 carries an int, which is folded into the recorded number: payload 1 becomes 3401.
    // For the other ids the payload is not touched.
    void onSound(int id, void* payload) { sounds.push_back(id == 34 ? 3400 + *static_cast<int*>(payload) : id); }
    // Has to run before enter(), where preLoad reads the tables. With the three tables empty, the
    // sixteen replies are all that is left to count.
    void emptyPreloadGroup() {
        std::filesystem::create_directories(writable / "data");
        // Each stream is a temporary, so its file is written and closed before the cached entries
        // are purged.
        for (const char* kind : {"Plist", "Spine", "Sound"}) {
            std::ofstream(writable / "data" / (std::string("SD_PreLoad_") + kind + ".json")) << "[]";
        }
        engine::FileUtils::getInstance()->purgeCachedEntries(); // the fixture's tables were read from the assets
    }
    // The fetch requests go out before the scene exists, and answerFetch needs them posted to find
    // what it replies to.
    QMLoadingScene* enter() {
        QMDataManager::getInstance()->preLoad();
        QMServerLogic::getInstance()->sendGetInfoRequests();
        return show(QMLoadingScene::createScene());
    }
    // Answers the fetch replies [from, to) of the batch, all before the next frame.
    void answerFetch(int from, int to) {
        // The arguments are positions in this array, not request ids: (0, 4) answers 8 to 11, and
        // position 15 is id 31. The upper bound may be at most 16.
        static constexpr int kBatch[] = {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 31};
        for (int i = from; i < to; ++i) {
            std::unique_ptr<google::protobuf::Message> body = MessageBodies::createResponseBody(kBatch[i]);
            pb::ResponseMsgList list;
            *list.add_msgs() = transporttest::response(kBatch[i], 0, body.get());
            backend.reply(static_cast<size_t>(lastPost(kBatch[i])), list);
        }
    }
    std::string runningName() const { return running() ? running()->getName() : ""; }
    std::vector<int> sounds;
};

TEST_F(LoadingSceneTest, WithoutPreloadRowsTheBarFollowsTheRepliesAlone) {
    emptyPreloadGroup();
    QMLoadingScene* loading = enter();
    EXPECT_EQ(loading->getTotal(), 16);
    answerFetch(0, 4);
    frames(1);
    // Four of sixteen replies make 25 percent.
    EXPECT_FLOAT_EQ(loading->getBar()->getPercent(), 25.0f);
    answerFetch(4, 16);
    frames(1);
    EXPECT_TRUE(loading->isDone());
    EXPECT_FALSE(loading->getBarFrame()->isVisible());
    EXPECT_TRUE(QMTimeManager::getInstance()->isRunning());
    EXPECT_EQ(QMGuideManager::getInstance()->getGroup(), 1) << "a new player's tutorial is loaded";
    // Completion and the scene change fall on different frames, so one more is needed.
    frames(1);
    EXPECT_EQ(runningName(), "MainMenuScene");
}

TEST_F(LoadingSceneTest, RepliesBeforeTheAssetsWaitForTheLastAssetThenTheMenuOpens) {
    QMLoadingScene* loading = enter();
    const int assets = loading->getTotal() - 16;
    ASSERT_GT(assets, 0) << "the sample's group 1 has rows";
    // All replies come first, so from here on only the assets hold the scene back.
    answerFetch(0, 16);
    // Starts below any percentage, so that the first reading counts as a rise even at 0.
    float last = -1;
    int rises = 0;
    // The limit of 600 frames ends the test with a failure if loading never completes.
    for (int i = 0; i < 600 && !loading->isDone(); ++i) {
        const float now = loading->getBar()->getPercent();
        rises += now > last ? 1 : 0;
        last = now;
        frames(1);
    }
    ASSERT_TRUE(loading->isDone());
    // Several assets may finish between two readings and show as one rise, so only half as many
    // are demanded.
    EXPECT_GE(rises, assets / 2) << "the bar rises asset by asset";
    EXPECT_EQ(loading->getLoaded(), loading->getTotal());
    frames(1);
    EXPECT_EQ(runningName(), "MainMenuScene");
}

TEST_F(LoadingSceneTest, LeavingStartsTheSoundWithTheSettingsBeforeTheMusic) {
    emptyPreloadGroup();
    QMUserSetting::getInstance()->musicOn = false;
    QMUserSetting::getInstance()->soundOn = true;
    enter();
    answerFetch(0, 16);
    frames(3);
    // The whole vector is compared, so the order counts and an extra event such as 33 or 40 would
    // fail too.
    EXPECT_EQ(sounds, (std::vector<int>{38, 39, 3401}));
}

TEST_F(LoadingSceneTest, ASecondLoadingSceneAddsNoSecondClickEffect) {
    emptyPreloadGroup();
    enter();
    show(QMLoadingScene::createScene());
    engine::Layer* notify = QMSharedInterface::getInstance()->m_NotifyLayer;
    // Counted with both loading scenes already created; a second click effect would then show as
    // two new children for one touch.
    const size_t before = notify->getChildrenCount();
    tapAt(engine::Vec2(100, 100));
    EXPECT_EQ(notify->getChildrenCount(), before + 1) << "one mark per touch";
    seconds(1);
    EXPECT_EQ(notify->getChildrenCount(), before) << "the mark removes itself";
}

} // namespace
