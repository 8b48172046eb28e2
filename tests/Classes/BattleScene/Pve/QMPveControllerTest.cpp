/*
 * Drives the PvE battle controller without a real battle: server replies are handed to the
 * observers and time is advanced by calling its update directly. The controller goes from prepare
 * to the countdown on an accepted start, then to battle, to the result once the battle is decided,
 * and to the end. It works on the shared game state, where the tests place the ship, heroes,
 * enemies and spawner, and reports its progress through the hooks. Since only the controller is
 * stepped, the tests end the waves themselves with stopStage.
 */
#include "Classes/BattleScene/BattleUiFixture.h"

#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/BattleScene/Pve/PvePhase.h"
#include "Classes/BattleScene/Pve/QMPveBattleHooks.h"
#include "Classes/BattleScene/Pve/QMPveController.h"
#include "Classes/BattleScene/Spawner/QMStageController.h"
#include "Classes/Net/Transport/QMHttpResponse.h"

#include "message.pb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// Keeps the calls in order, with the outcome in the text, so that comparing the whole list also
// catches a repeated, missing or misplaced call.
class RecordingHooks : public QMPveBattleHooks {
public:
    void onToBattle() override { calls.push_back("toBattle"); }
    void onBattleStart() override { calls.push_back("battleStart"); }
    void onGameResult(bool win) override { calls.push_back(win ? "result win" : "result lose"); }
    void onGameEnd(bool win) override { calls.push_back(win ? "end win" : "end lose"); }
    std::vector<std::string> calls;
};

class QMPveControllerTest : public battletest::BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        QMDataManager::getInstance()->m_GameConfig->load();
        givePlayer(5);
        spawner = QMStageController::create();
        scene->addChild(spawner);
        QMGameState::getInstance()->stageController = spawner;
        controller = QMPveController::create(&hooks);
        scene->addChild(controller);
    }

    // Bare units standing in for the team and the field.
    QMUnit* unit(std::vector<engine::RefPtr<QMUnit>>& keep, bool dead) {
        // The game state's lists take the raw pointer returned here, so keep must outlive their
        // use. Growing the vector moves the references, not the units, and earlier pointers stay
        // valid.
        keep.push_back(engine::RefPtr<QMUnit>::adopt(new QMUnit()));
        keep.back()->setDead(dead);
        return keep.back().get();
    }
    // Code 0 is an acceptance. Only a story start carries a body, and it does so even when
    // refused; for other ids dailyCount is ignored.
    void reply(int id, int code, int dailyCount = 0) {
        QMHttpResponse response;
        response.responseId = id;
        response.rstCode = code;
        if (id == pb::OnReqStartStory) {
            auto body = std::make_unique<pb::OnReqStartStoryData>();
            body->set_dailycount(dailyCount);
            response.data = std::move(body);
        }
        ObserverCenter::getInstance()->notifyServer(id, response);
    }
    void step(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so 1.9 s gives 114 updates even if the float
        // product falls slightly below 114.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) controller->update(1.0f / 60.0f);
    }

    RecordingHooks hooks;
    QMStageController* spawner = nullptr;
    QMPveController* controller = nullptr;
    // Holds the units of all cases until the fixture goes, since the game state is given only raw
    // pointers.
    std::vector<engine::RefPtr<QMUnit>> units;
};

TEST_F(QMPveControllerTest, TheResultIsDecidedDefeatFirst) {
    // Each bool in heroesDead and enemiesDead makes one unit, dead when true; an empty list means
    // no unit at all.
    struct Case {
        const char* name;
        bool shipDead;
        std::vector<bool> heroesDead;
        bool timelineEnded;
        std::vector<bool> enemiesDead;
        bool decided;
        BattleResult result;
    };
    // The first row meets the conditions of a win as well, and the fallen ship still makes it a
    // defeat. An empty hero list counts as a defeat, whereas an empty field decides nothing while
    // waves are to come. Dead units may remain in the lists: only a living one keeps the battle
    // open.
    const Case cases[] = {
        {"the ship falls with the last enemy", true, {false}, true, {true}, true, BattleResult::Lose},
        {"no hero at all", false, {}, true, {}, true, BattleResult::Lose},
        {"every hero dead", false, {true, true}, true, {}, true, BattleResult::Lose},
        {"waves still to come, field empty", false, {false}, false, {}, false, BattleResult::None},
        {"waves over, one enemy stands", false, {true, false}, true, {true, false}, false, BattleResult::None},
        {"waves over, every enemy dead", false, {false}, true, {true, true}, true, BattleResult::Win},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMGameState* state = QMGameState::getInstance();
        state->heroes.clear();
        state->enemies.clear();
        // Cleared for each case, because an undecided check must leave None rather than the
        // previous case's result.
        state->result = BattleResult::None;
        engine::RefPtr<QMBaseShip> ship = QMBaseShip::create();
        ship->setDead(c.shipDead);
        state->ship = ship.get();
        for (bool dead : c.heroesDead) state->heroes.push_back(unit(units, dead));
        for (bool dead : c.enemiesDead) state->enemies.push_back(unit(units, dead));
        if (c.timelineEnded) {
            // Stopping the stage counts as the end of its timeline; starting it with a wave, as
            // below, leaves the timeline open.
            spawner->stopStage();
        } else {
            spawner->setWaves({1});
            spawner->startStage();
        }
        EXPECT_EQ(controller->checkGameResult(), c.decided);
        EXPECT_EQ(state->result, c.result);
        spawner->stopStage();
    }
}

TEST_F(QMPveControllerTest, PhasesRunOnTheStartReplyTheirTimersAndTheResult) {
    QMGameState* state = QMGameState::getInstance();
    // One living hero is needed throughout, as an empty team would be decided as a defeat once the
    // battle runs.
    state->heroes.push_back(unit(units, false));
    spawner->setWaves({1});
    spawner->startStage(); // the waves are not over yet
    EXPECT_EQ(controller->getCurStateId(), PVE_PREPARE);

    reply(pb::OnReqStartStory, 2001); // refused: the transport shows it, the battle waits
    step(1.0f);
    EXPECT_EQ(controller->getCurStateId(), PVE_PREPARE);
    EXPECT_FLOAT_EQ(state->energy, 0.0f);

    reply(pb::OnReqStartStory, 0);
    EXPECT_EQ(controller->getCurStateId(), PVE_TO_BATTLE);
    EXPECT_GT(state->energyRecover, 0.0f);
    // The checks at 1.9 s and 2.1 s bracket the end of the countdown without depending on the
    // exact frame.
    step(1.9f);
    EXPECT_EQ(controller->getCurStateId(), PVE_TO_BATTLE);
    EXPECT_NEAR(state->energy, 1.9f * state->energyRecover, 0.01f); // grows in the countdown too
    step(0.2f);
    EXPECT_EQ(controller->getCurStateId(), PVE_BATTLE);

    // A late or second start reply builds nothing again.
    reply(pb::OnReqStartStory, 0);
    reply(pb::OnReqStartDungeon, 0);
    EXPECT_EQ(controller->getCurStateId(), PVE_BATTLE);

    // No growth during a time stop or a pause; never above 10.
    const float before = state->energy;
    // The controller is still updated for a full second in each state, so unchanged energy shows
    // that the flags hold it, not a lack of steps.
    state->timeStop = true;
    step(1.0f);
    state->timeStop = false;
    state->paused = true;
    step(1.0f);
    state->paused = false;
    EXPECT_FLOAT_EQ(state->energy, before);
    step(120.0f);
    EXPECT_FLOAT_EQ(state->energy, 10.0f);

    spawner->stopStage(); // the waves are over, no enemy stands: a win
    step(1.0f / 60.0f);
    EXPECT_EQ(controller->getCurStateId(), PVE_RESULT);
    // Checked at 1.4 s and 1.6 s after the result, which brackets the change to the end phase.
    step(1.4f);
    EXPECT_EQ(controller->getCurStateId(), PVE_RESULT);
    step(0.2f);
    EXPECT_EQ(controller->getCurStateId(), PVE_END);
    // Further time in the end phase must add no call: the list below holds each hook once.
    step(5.0f);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"toBattle", "battleStart", "result win", "end win"}));
}

TEST_F(QMPveControllerTest, AnAcceptedStoryStartWritesTheDailyCountIntoTheStagesRecordOnly) {
    PlayerNetData* player = PlayerNetData::getInstance();
    // Both records start at 1 and the replies carry 5, so a write to the wrong stage would show in
    // stage 4.
    for (int stage : {3, 4}) {
        pb::PBStageRecord record;
        record.set_storytype(STORY_NORMAL);
        record.set_chapterid(110001);
        record.set_stageid(stage);
        record.set_stagestate(2);
        record.set_dailycount(1);
        player->addStageRecord(record);
    }
    struct Case {
        const char* name;
        int stage;
        int code;
        int phase;
        std::vector<int> counts; // of stages 3 and 4 afterwards
    };
    // The refused reply carries the count 5 too, so the first row shows that the code is checked
    // before the count is written. In the last row stage 5 has no record: the battle still starts
    // and both existing counts stay at 1.
    const Case cases[] = {
        {"refused", 3, 1001, PVE_PREPARE, {1, 1}},
        {"accepted", 3, 0, PVE_TO_BATTLE, {5, 1}},
        {"accepted, the stage has no record yet", 5, 0, PVE_TO_BATTLE, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the 5 an accepted case wrote, so that the next row again starts from 1.
        player->getStageRecord(STORY_NORMAL, 110001, 3)->set_dailycount(1);
        // A controller that has accepted a start ignores later start replies, so each case needs a
        // fresh one in the prepare phase.
        controller->removeFromParent();
        controller = QMPveController::create(&hooks);
        scene->addChild(controller);
        QMGameState* state = QMGameState::getInstance();
        // The reply built here names no stage; these three values select the record that the count
        // belongs to.
        state->storyType = STORY_NORMAL;
        state->chapterId = 110001;
        state->stageId = c.stage;

        reply(pb::OnReqStartStory, c.code, 5);
        EXPECT_EQ(controller->getCurStateId(), c.phase);
        EXPECT_EQ(player->getStageRecord(STORY_NORMAL, 110001, 3)->dailycount(), c.counts[0]);
        EXPECT_EQ(player->getStageRecord(STORY_NORMAL, 110001, 4)->dailycount(), c.counts[1]);
        EXPECT_EQ(player->getStageRecord(STORY_NORMAL, 110001, 5), nullptr) << "the reply adds no record";
    }
}

} // namespace
