/*
 * Drives one battle through its phases and decides who won. Each step of the machine ages the
 * current phase in Fsm_runCurState, asks Fsm_getNextState whether to move on, and does the entry
 * work in Fsm_enterNextState, where the scene's hooks are called. Only Prepare has no exit of its
 * own: the server reply handlers push it forward. The verdict travels through the battle state,
 * written by checkGameResult and read when Result and End are entered.
 */
#include "Classes/BattleScene/Pve/QMPveController.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/BattleScene/Pve/PvePhase.h"
#include "Classes/BattleScene/Pve/QMPveBattleHooks.h"
#include "Classes/BattleScene/Spawner/QMStageController.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/platform/Analytics.h"

#include "message.pb.h"

#include <string>

namespace pb = VevovOveDede::HttpMessage;

QMPveController* QMPveController::create(QMPveBattleHooks* scene) {
    return engine::makeAutoreleased<QMPveController>(&QMPveController::init, scene);
}

bool QMPveController::init(QMPveBattleHooks* scene) {
    if (!engine::Node::init()) return false;
    m_scene = scene;
    for (int phase : {PVE_PREPARE, PVE_TO_BATTLE, PVE_BATTLE, PVE_RESULT, PVE_END}) addState(phase);
    startFsm(PVE_PREPARE);
    return true;
}

void QMPveController::onEnter() {
    engine::Node::onEnter();
    ObserverCenter::getInstance()->addServerObserver(this, &QMPveController::onGetStartStory, pb::OnReqStartStory, 0);
    ObserverCenter::getInstance()->addServerObserver(this, &QMPveController::onGetStartDungeon, pb::OnReqStartDungeon,
                                                     0);
}

void QMPveController::onExit() {
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqStartStory);
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqStartDungeon);
    engine::Node::onExit();
}

void QMPveController::update(float dt) { updateFsm(dt); }

// Writes state->result only when it returns true. The order of the tests sets the priority: both
// defeats are tested before the win, so a ship that dies together with the last enemy loses. A
// missing ship is not a defeat; the heroes then decide alone.
bool QMPveController::checkGameResult() {
    QMGameState* state = QMGameState::getInstance();
    const QMBaseShip* ship = state->getShip();
    if (ship != nullptr && ship->isDead()) {
        state->result = BattleResult::Lose;
        return true;
    }
    // The live list may still hold units that are already dead, so each one is asked. An empty
    // list also leaves this false, and a battle without a single hero is lost at its first check.
    bool heroAlive = false;
    for (const QMUnit* hero : state->liveHeroes()) heroAlive = heroAlive || !hero->isDead();
    if (!heroAlive) {
        state->result = BattleResult::Lose;
        return true;
    }
    // An empty field between two waves is not a win: the spawner's time line must have ended too.
    // Without a spawner the battle can only be lost.
    if (state->stageController == nullptr || !state->stageController->isTimeLineEnd()) return false;
    for (const QMUnit* enemy : state->liveEnemies()) {
        if (!enemy->isDead()) return false;
    }
    state->result = BattleResult::Win;
    return true;
}

bool QMPveController::Fsm_getNextState(int stateId) {
    switch (stateId) {
        case PVE_BATTLE:
            if (!checkGameResult()) return false;
            changeState(PVE_RESULT);
            return true;
        case PVE_TO_BATTLE:
            // The timer is set on entry and lowered by Fsm_runCurState. With steps of 0.5 s, the
            // 2.0 s go 1.5, 1.0, 0.5, 0.0, and at 0.0 the phase changes. Result uses the same
            // field with its own length.
            if (m_phaseTimer > 0.0f) return false;
            changeState(PVE_BATTLE);
            return true;
        case PVE_RESULT:
            if (m_phaseTimer > 0.0f) return false;
            changeState(PVE_END);
            return true;
        default: return false;
    }
}

void QMPveController::Fsm_leaveCurState(int) {}

void QMPveController::Fsm_enterNextState(int stateId) {
    QMGameState* state = QMGameState::getInstance();
    switch (stateId) {
        case PVE_TO_BATTLE: {
            m_phaseTimer = kToBattleTime;
            if (m_scene != nullptr) m_scene->onToBattle();
            const PlayerNetData* player = PlayerNetData::getInstance();
            const int level = player->m_BaseInfo ? player->m_BaseInfo->level() : 1;
            // Worked out once per battle from the player's level, or level 1 when no base info is
            // there. It has to be set on entry, because energy already grows at this rate during
            // ToBattle.
            state->energyRecover = QMUpgradeFunc::calEnergyRecover(*QMDataManager::getInstance()->m_GameConfig, level);
            break;
        }
        case PVE_BATTLE:
            if (m_scene != nullptr) m_scene->onBattleStart();
            break;
        case PVE_RESULT:
            m_phaseTimer = kResultTime;
            // Whatever is not a defeat is passed on as a win; End uses the same test, so both
            // hooks get the same answer.
            if (m_scene != nullptr) m_scene->onGameResult(state->result != BattleResult::Lose);
            break;
        case PVE_END:
            if (m_scene != nullptr) m_scene->onGameEnd(state->result != BattleResult::Lose);
            break;
        default: break;
    }
}

void QMPveController::growEnergy(float dt) {
    QMGameState* state = QMGameState::getInstance();
    state->energy = QMGameState::recoverEnergy(state->energy, state->energyRecover, dt);
}

bool QMPveController::Fsm_runCurState(int stateId, float dt) {
    const QMGameState* state = QMGameState::getInstance();
    switch (stateId) {
        case PVE_TO_BATTLE:
            m_phaseTimer -= dt;
            growEnergy(dt);
            break;
        case PVE_BATTLE:
            // The limits are tested here and not in growEnergy, so ToBattle grows energy without
            // asking for the cap, a time stop or a pause.
            if (state->energy < QMGameState::kMaxEnergy && !state->timeStop && !state->paused) growEnergy(dt);
            break;
        case PVE_RESULT: m_phaseTimer -= dt; break;
        default: break;
    }
    return true;
}

void QMPveController::onGetStartStory(const QMHttpResponse& response) {
    // The phase test keeps a repeated reply from setting up a second fight: after the first one
    // the phase is no longer Prepare.
    if (response.rstCode != 0 || getCurStateId() != PVE_PREPARE) return;
    const auto* body = response.body<pb::OnReqStartStoryData>();
    if (body == nullptr) return;
    const QMGameState* state = QMGameState::getInstance();
    // The server's daily count is taken over as it is, not added up here. A stage without a record
    // is skipped and the battle starts all the same.
    if (pb::PBStageRecord* record =
            PlayerNetData::getInstance()->getStageRecord(state->storyType, state->chapterId, state->stageId)) {
        record->set_dailycount(body->dailycount());
    }
    changeState(PVE_TO_BATTLE);
    // The name has the form "chapter_stage", the same as levelName() in the scene, so the start
    // and the end of a level are reported under one name.
    engine::Analytics::getInstance()->startLevel(std::to_string(state->chapterId) + "_" +
                                                 std::to_string(state->stageId));
}

void QMPveController::onGetStartDungeon(const QMHttpResponse& response) {
    if (response.rstCode != 0 || getCurStateId() != PVE_PREPARE) return;
    changeState(PVE_TO_BATTLE);
}
