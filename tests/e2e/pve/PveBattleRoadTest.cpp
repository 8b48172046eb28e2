// A PvE battle against the dev server, the whole way: the prepare menu, the
// start reply, the fight on auto battle at the fixed step, the submitted
// result, the rewards in the player state and the result dialog.

#include "tests/e2e/transport/GameRoadStack.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/BattleScene/Dialogs/QMGameEndDialog.h"
#include "Classes/BattleScene/Hud/QMGameUILayer.h"
#include "Classes/BattleScene/Menus/QMPvePrepareMenu.h"
#include "Classes/BattleScene/Pve/PvePhase.h"
#include "Classes/BattleScene/Pve/QMPveController.h"
#include "Classes/BattleScene/Pve/QMPveScene.h"
#include "Classes/BattleScene/Spawner/QMStageController.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/app/Director.h"
#include "engine/base/TaskQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

namespace pb = VevovOveDede::HttpMessage;
using namespace std::chrono_literals;

// Each test enters a battle through QMUIManager, and playToResult presses start on the prepare
// menu, steps frames until the controller reaches PVE_END and waits for the end dialog. What
// differs is the place entered and the `during` hook, which can end a fight by killing the ship.
// The outcome is then compared across QMGameState, the requests the server saw and, for story
// stages, PlayerNetData. These checks must run while the battle scene is still the running one,
// because battle() finds the scene and its dialog through the director.
class PveBattleRoadTest : public transporttest::GameRoadStack {
protected:
    void SetUp() override {
        GameRoadStack::SetUp();
        // No test sends battle input, so the fights rely on this setting being on before a battle
        // is entered.
        QMUserSetting::getInstance()->setAutoBattle(true);
    }

    // Null while another kind of scene runs, so callers that poll across a scene change test it
    // first.
    QMPveScene* battle() { return dynamic_cast<QMPveScene*>(director()->getRunningScene()); }
    // -1 stands for no battle scene, which lets a polled condition ask for the phase before the
    // scene exists.
    int phase() { return battle() ? battle()->getController()->getCurStateId() : -1; }

    // Plays the fight at the fixed step; replies are waited for only while a
    // request is out (the loading circle counts them).
    bool fightUntil(const std::function<bool()>& done, unsigned maxFrames) {
        // `done` is asked before each frame and once more after the last, so a condition met by
        // the final frame still counts. With maxFrames 2 that is check, step, check, step, check.
        for (unsigned i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            director()->getTaskQueue()->waitForTasks(0ms);
            director()->stepFrames(1);
        }
        return done();
    }

    // Enters a battle with `enter`, starts it from the prepare menu and plays it to its result dialog.
    void playToResult(const std::function<void()>& enter, const std::function<void()>& during = {},
                      unsigned maxFrames = 60 * 60 * 6) {
        enter();
        ASSERT_TRUE(runUntil([&] { return battle() != nullptr && battle()->getHud()->getPrepareMenu()->isOpen(); }));
        battle()->getHud()->getPrepareMenu()->onBtnStartCallback();
        // Later phases count too, so the wait does not depend on catching PVE_TO_BATTLE itself.
        ASSERT_TRUE(runUntil([&] { return phase() >= PVE_TO_BATTLE; }));
        ASSERT_TRUE(fightUntil(
            [&] {
                // The hook runs inside the condition, so before every frame and in every phase
                // from here on; a hook meant for one phase must test for it. The default is an
                // empty function, and calling that would throw.
                if (during) during();
                return phase() == PVE_END;
            },
            maxFrames))
            << "phase " << phase() << " waves " << QMGameState::getInstance()->stageController->getWaveIndex() << "/"
            << QMGameState::getInstance()->stageController->getTotalWave() << " enemies "
            << QMGameState::getInstance()->liveEnemies().size() << " heroes "
            << QMGameState::getInstance()->liveHeroes().size();
        ASSERT_TRUE(runUntil([&] { return battle()->getHud()->getEndDialog()->isOpen(); }));
    }

    // The last request 25 the server saw.
    std::optional<pb::ReqSubmitStoryResultData> submitted() {
        return lastSeen<pb::ReqSubmitStoryResultData>(pb::ReqSubmitStoryResult);
    }
};

// What scripts/run prints of the battle: each wave as it is announced.
struct WaveLog {
    // `data` must point to a bool, the boss flag. Wave 3 of 5 with true prints "battle: wave 3/5
    // (boss)"; without a spawner the numbers are 0/0.
    void onWave(int, void* data) {
        const QMStageController* spawner = QMGameState::getInstance()->stageController;
        std::printf("battle: wave %d/%d%s\n", spawner ? spawner->getWaveIndex() : 0,
                    spawner ? spawner->getTotalWave() : 0, *static_cast<bool*>(data) ? " (boss)" : "");
    }
};

TEST_F(PveBattleRoadTest, ChapterOneStageOneOnAutoBattleEndsInItsResultAndKeepsWhatTheServerGave) {
    WaveLog waves;
    // Registered before the battle is entered, so that the first wave is logged too.
    ObserverCenter::getInstance()->addObserver(&waves, &WaveLog::onWave, EVENT_NEW_WAVE_START);
    std::printf("battle: chapter 1 stage 1 on auto battle\n");
    playToResult([] { QMUIManager::getInstance()->EnterGame(STORY_NORMAL, 110001, 1); });
    // `waves` lives on this stack frame, so it is removed before the assertions below can leave
    // the test. A failed assertion inside playToResult leaves only that helper, and this line is
    // still reached.
    ObserverCenter::getInstance()->removeObserver(&waves, EVENT_NEW_WAVE_START);

    const QMGameState* state = QMGameState::getInstance();
    // Either outcome is accepted, but an undecided one has to stop here, or it would pass as a
    // loss in the comparisons with `win`.
    ASSERT_NE(state->result, BattleResult::None);
    const bool win = state->result == BattleResult::Win;
    EXPECT_EQ(seen(pb::ReqStartStory), 1);
    EXPECT_EQ(seen(pb::ReqSubmitStoryResult), 1);
    auto result = submitted();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->chapterid(), 110001);
    EXPECT_EQ(result->stageid(), 1);
    EXPECT_EQ(result->iswin(), win);
    const auto* record = PlayerNetData::getInstance()->getStageRecord(STORY_NORMAL, 110001, 1);
    ASSERT_NE(record, nullptr);
    // Both sides are bools: the state must be 2 after a win and anything else after a loss.
    EXPECT_EQ(record->stagestate() == 2, win);
    EXPECT_EQ(state->passNewStage, win);
    EXPECT_EQ(!state->awards.empty(), win);
    EXPECT_EQ(battle()->getHud()->getEndDialog()->isWin(), win);
    std::printf("battle: %s after %d waves; ship hit points left %d\n", win ? "won" : "lost",
                state->stageController->getWaveIndex(), result->lefthp());
    for (const Reward& award : state->awards) {
        std::printf("battle: reward type %d/%d x %d\n", award.mainType, award.subType, award.count);
    }
}

TEST_F(PveBattleRoadTest, ADungeonIsPlayedTheSameWay) {
    // A minute of auto battle, then, unless decided by then, the ship falls:
    // the road is what is tested here, not the balance of the sample dungeon.
    unsigned fought = 0;
    playToResult([] { QMUIManager::getInstance()->EnterGame(DUNGEON_GOLD, DUNGEON_DIFFICULT_1); },
                 [this, &fought] {
                     // Fetched anew on each call, since the hook also runs in phases where there
                     // may be no ship.
                     QMBaseShip* ship = QMGameState::getInstance()->getShip();
                     // The && order makes `fought` count only checks made in PVE_BATTLE. 60 * 60
                     // is 3600, so the ship falls at the 3601st such check, or at the first later
                     // one that finds a ship.
                     if (phase() == PVE_BATTLE && ++fought > 60 * 60 && ship != nullptr) ship->setDead(true);
                 });
    // The fight may be decided before the ship falls, so only a decision is required, not which
    // one.
    EXPECT_NE(QMGameState::getInstance()->result, BattleResult::None);
    EXPECT_EQ(seen(pb::ReqStartDungeon), 1);
    EXPECT_EQ(seen(pb::ReqSubmitDungeonResult), 1);
    EXPECT_TRUE(battle()->getHud()->getEndDialog()->isOpen());
}

TEST_F(PveBattleRoadTest, ALostShipLosesTheStageAndTheServerKeepsItOpen) {
    playToResult([] { QMUIManager::getInstance()->EnterGame(STORY_NORMAL, 110001, 1); },
                 [this] {
                     QMBaseShip* ship = QMGameState::getInstance()->getShip();
                     // The ship falls at the first check in PVE_BATTLE that finds it, which fixes
                     // the outcome as a loss whatever auto battle would have done.
                     if (phase() == PVE_BATTLE && ship != nullptr) ship->setDead(true);
                 });
    EXPECT_EQ(QMGameState::getInstance()->result, BattleResult::Lose);
    auto result = submitted();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->iswin());
    // The stage has a record even after a loss, with state 1 where a win leaves 2.
    EXPECT_EQ(PlayerNetData::getInstance()->getStageRecord(STORY_NORMAL, 110001, 1)->stagestate(), 1);
    EXPECT_TRUE(QMGameState::getInstance()->awards.empty());
    EXPECT_TRUE(battle()->getHud()->getEndDialog()->getLosePicture()->isVisible());
}

} // namespace
