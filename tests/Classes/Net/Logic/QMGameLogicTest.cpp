/*
 * Restarts the game and checks which state is dropped and which is kept, then covers the name
 * filter and the passing of quest states into Lua. The restart tests fill the player, arena and
 * rank singletons, call the restart and step the director one frame before they look at the
 * running scene. The quest tests install a small Lua table of quests whose handlers record their
 * calls, and read that record back through the Lua stack. Singletons and Lua globals are shared
 * state, so the order of setup and reset matters.
 */
#include "Classes/Net/Transport/TransportTestKit.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Navigation/QMSceneStack.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/Logic/QMCardLogic.h"
#include "Classes/Net/Logic/QMGameLogic.h"
#include "Classes/Net/Logic/QMQuestLogic.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Net/State/PvpNetDataHelper.h"
#include "Classes/Net/State/QMTimeManager.h"
#include "Classes/Net/State/RankNetData.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/lua/LuaEngine.h"
#include "engine/scene/Scene.h"

namespace transporttest {
namespace {

using GameLogicTest = TransportTest;

TEST_F(GameLogicTest, RestartClearsThePlayerAndOpensTheLoginSceneKeepingTheIdentity) {
    // The UI manager is given the address of this local object, so the object has to live as long
    // as the manager may use it. The restart empties the stack before the test ends.
    struct QuestTab final : QMSceneStack {
        SceneState getSceneState() override { return {"QuestListScene", {2}}; }
    } questTab;
    QMUIManager::getInstance()->pushScene(&questTab, "CardListScene", {});
    ASSERT_TRUE(QMUIManager::getInstance()->hasStack());
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    // The step puts the first scene in place, so that the restart has a running scene to replace.
    director->stepFrames(1);

    PlayerNetData* player = PlayerNetData::getInstance();
    player->m_Guid = "g";
    player->m_Cookie = "c";
    player->m_ServerId = 3;
    // Each store gets some content first, since an empty one after the restart would otherwise
    // prove nothing.
    player->m_BaseInfo = std::make_unique<pb::PBUserBaseInfo>();
    player->m_Heroes[1].set_heroid(1);
    PvpNetData::getInstance()->m_HasNewRecord = true;
    PvpNetData::getInstance()->addPvpRecord(pb::PBPvpRecord());
    RankNetData::getInstance()->addRankEntry(RANK_POWER, pb::PBRankListUserBaseInfo());
    // Sending the fetches raises the expected total, so the zero checked after the restart shows
    // that the counters were cleared too.
    QMServerLogic::getInstance()->sendGetInfoRequests();
    QMTimeManager::getInstance()->start();

    QMGameLogic::getInstance()->restartGame();
    director->stepFrames(1);

    EXPECT_EQ(director->getRunningScene()->getName(), "LoginScene");
    EXPECT_EQ(loginScenesBuilt, 1);
    EXPECT_FALSE(QMUIManager::getInstance()->hasStack());
    EXPECT_EQ(player->m_BaseInfo, nullptr);
    EXPECT_EQ(player->getHero(1), nullptr);
    // Guid, cookie and server id survive in the same player object whose base info and heroes were
    // dropped.
    EXPECT_EQ(player->m_Guid, "g");
    EXPECT_EQ(player->m_Cookie, "c");
    EXPECT_EQ(player->m_ServerId, 3);
    EXPECT_TRUE(PvpNetData::getInstance()->m_PvpRecords.empty());
    EXPECT_TRUE(PvpNetDataHelper::getInstance()->hasNewRecord()) << "the pushed flag survives a restart";
    EXPECT_EQ(RankNetData::getInstance()->getRankList(RANK_POWER), nullptr);
    EXPECT_EQ(QMServerLogic::getInstance()->getNetDataCountTotal(), 0);
    EXPECT_FALSE(QMTimeManager::getInstance()->isRunning());
}

TEST_F(GameLogicTest, RestartOnAFreshProcessBuildsWhatItNeeds) {
    QMGameLogic::getInstance()->restartGame();
    engine::Director::getInstance()->stepFrames(1);
    // This test runs no scene beforehand. The assertion stops it here if none was opened, before
    // the next line would use a null pointer.
    ASSERT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "LoginScene");
}

TEST_F(GameLogicTest, RestartWithoutALoginSceneKeepsTheRunningSceneAndSaysSo) {
    // Registering an empty value for the login screen leaves the restart with no scene to open.
    QMUIManager::registerScreen(QMUIManager::Screen::Login, {});
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = engine::Scene::create();
    director->runWithScene(running);
    director->stepFrames(1);
    engine::LogCapture capture;
    QMGameLogic::getInstance()->restartGame();
    director->stepFrames(1);
    // Comparing the pointers shows that the very same scene is still running, not a new one of the
    // same kind.
    EXPECT_EQ(director->getRunningScene(), running);
    EXPECT_TRUE(capture.contains("no login scene"));
}

TEST_F(GameLogicTest, NamesWithAForbiddenWordAreRefused) {
    // The list of words is loaded from the asset directory, so the results below depend on its
    // contents.
    engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR});
    QMDataManager::getInstance()->m_ForbiddenWordInfo->load();
    QMCardLogic* cards = QMCardLogic::getInstance();
    EXPECT_FALSE(cards->isNameLegal("超级管理员"));
    // A forbidden word inside a longer name is enough for a refusal; the name need not equal it.
    EXPECT_FALSE(cards->isNameLegal("xadminx"));
    EXPECT_TRUE(cards->isNameLegal("Admin")) << "case matters";
    EXPECT_TRUE(cards->isNameLegal(""));
}

class QuestLogicTest : public TransportTest {
protected:
    // A new Lua engine gives each test an empty record. Quest 7 notes whether self is its own
    // table, quest 8 has no handler, and quest 9 raises an error.
    void SetUp() override {
        TransportTest::SetUp();
        engine::LuaEngine::resetInstance();
        ASSERT_TRUE(engine::LuaEngine::getInstance()->executeString(R"(
            seen = {}
            Quests = {
                [7] = { setState = function(self, state) seen[#seen + 1] = tostring(self == Quests[7]) .. ":" .. state end },
                [8] = {},
                [9] = { setState = function(self, state) error("broken quest") end },
            })"));
    }
    void TearDown() override {
        engine::LuaEngine::resetInstance();
        TransportTest::TearDown();
    }
    // The script leaves one string on the Lua stack. It is copied before the pop, because Lua may
    // free a string that nothing refers to any more.
    std::string seen() {
        engine::LuaEngine::getInstance()->executeString("return table.concat(seen, ',')", nullptr, nullptr, 1);
        lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
        std::string out = lua_tostring(L, -1);
        lua_pop(L, 1);
        return out;
    }
};

TEST_F(QuestLogicTest, StateGoesToTheQuestsOwnSetStateAndTheStackStaysLevel) {
    lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
    // Taken before the first call, so that the comparison at the end covers the normal call, the
    // missing handler, the missing quest and the failing handler together.
    const int top = lua_gettop(L);
    engine::LogCapture capture;
    QMQuestLogic* quests = QMQuestLogic::getInstance();
    quests->init();
    EXPECT_TRUE(quests->isInited());

    quests->setQuestState(7, "done");
    quests->setQuestState(8, "done"); // no setState: nothing, silently
    quests->setQuestState(100, "done"); // no entry
    // One entry means that quests 8 and 100 recorded nothing, and its first half shows that the
    // handler received its own quest as self.
    EXPECT_EQ(seen(), "true:done");
    EXPECT_TRUE(capture.lines().empty());

    quests->setQuestState(9, "done");
    EXPECT_TRUE(capture.contains("[lua error]"));
    EXPECT_TRUE(capture.contains("broken quest"));
    EXPECT_EQ(lua_gettop(L), top);
}

} // namespace
} // namespace transporttest
