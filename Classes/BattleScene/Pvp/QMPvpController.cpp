/*
 * Drives an arena or tower fight through its phases as a state machine: Fsm_getNextState decides
 * when to leave a phase, Fsm_enterNextState prepares the new one and tells the scene, and
 * Fsm_runCurState moves timers, clock and energy. Preparation ends only through the start event,
 * pushed once the server's reply has been turned into the opponent's values. The timed phases
 * share one countdown, while the battle ends by elimination or by the clock. Clock, energy and
 * result are kept in the global battle state, where the HUD also reads the clock.
 */
#include "Classes/BattleScene/Pvp/QMPvpController.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/BattleScene/Pvp/PvpPhase.h"
#include "Classes/BattleScene/Pvp/PvpSideHp.h"
#include "Classes/BattleScene/Pvp/QMPvpBattleHooks.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMGameConfig.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/QMHttpResponse.h"

#include "message.pb.h"

#include <algorithm>
#include <map>
#include <string>

namespace pb = VevovOveDede::HttpMessage;

QMPvpController* QMPvpController::create(QMPvpBattleHooks* scene) {
    return engine::makeAutoreleased<QMPvpController>(&QMPvpController::init, scene);
}

bool QMPvpController::init(QMPvpBattleHooks* scene) {
    if (!engine::Node::init()) return false;
    // Set before startFsm(), since entering the preparation phase already reports to the scene.
    // The pointer is not retained, so the scene has to outlive this node's updates; null is
    // allowed and skips the hooks.
    m_scene = scene;
    m_phaseTimer = 0.0f;
    for (int phase : {PVP_PREPARE, PVP_TO_BATTLE, PVP_OPPONENT_ENTER, PVP_BATTLE, PVP_RESULT, PVP_END}) addState(phase);
    startFsm(PVP_PREPARE);
    return true;
}

// The reply is observed only while the node is in the scene tree; onExit() removes the same
// registration, so no reply reaches a controller that has left.
void QMPvpController::onEnter() {
    engine::Node::onEnter();
    ObserverCenter::getInstance()->addServerObserver(this, &QMPvpController::onGetStartPvpResult, pb::OnReqStartPvp, 0);
}

void QMPvpController::onExit() {
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqStartPvp);
    engine::Node::onExit();
}

void QMPvpController::update(float dt) { updateFsm(dt); }

// Returns false while both sides have a living unit, otherwise stores the result. If both sides
// fell together, playerAlive is false and the player loses. Only the battle phase may ask: before
// the opponent's units are in the list, an absent side would count as beaten.
bool QMPvpController::checkGameResult() {
    QMGameState* state = QMGameState::getInstance();
    bool playerAlive = false;
    bool opponentAlive = false;
    QMGameState::forEachLive(state->heroes, [&](const QMUnit* unit) {
        if (unit->isDead()) return;
        if (unit->getCamp() == UnitCamp::Player) playerAlive = true;
        if (unit->getCamp() == UnitCamp::Opponent) opponentAlive = true;
    });
    if (playerAlive && opponentAlive) return false;
    state->result = playerAlive ? BattleResult::Win : BattleResult::Lose;
    return true;
}

// Compares shares, not raw HP, so a team with a larger pool gains no advantage: 800/2000 (0.4)
// beats 900/3000 (0.3). Equal shares go to the player.
void QMPvpController::getPvpOverTimeResult() {
    QMGameState* state = QMGameState::getInstance();
    const PvpSideHp player = PvpSideHp::of(UnitCamp::Player);
    const PvpSideHp opponent = PvpSideHp::of(UnitCamp::Opponent);
    state->result = player.share() >= opponent.share() ? BattleResult::Win : BattleResult::Lose;
}

bool QMPvpController::Fsm_getNextState(int stateId) {
    switch (stateId) {
        case PVP_PREPARE:
            if (!hasEvent(kStartEvent)) return false;
            changeState(PVP_TO_BATTLE);
            return true;
        case PVP_TO_BATTLE:
        case PVP_OPPONENT_ENTER:
        case PVP_RESULT:
            if (m_phaseTimer > 0.0f) return false;
            // Relies on the phase ids being consecutive: 2 leads to 3, 3 to 4 and 5 to 6.
            // Inserting or reordering a phase changes these transitions.
            changeState(stateId + 1);
            return true;
        case PVP_BATTLE:
            // Elimination is tested before the clock, so a side wiped out in the same step as the
            // time-out loses by elimination, whatever the HP shares say.
            if (checkGameResult()) {
                changeState(PVP_RESULT);
                return true;
            }
            if (QMGameState::getInstance()->pvpTimeLeft > 0.0f) return false;
            getPvpOverTimeResult();
            changeState(PVP_RESULT);
            return true;
        default: return false;
    }
}

void QMPvpController::Fsm_enterNextState(int stateId) {
    QMGameState* state = QMGameState::getInstance();
    switch (stateId) {
        case PVP_PREPARE:
            if (m_scene != nullptr) m_scene->onEnterPvp();
            break;
        case PVP_TO_BATTLE:
            // Set before the scene hook and lowered only in PVP_BATTLE, so the entrance phases
            // take nothing from the fight time.
            state->pvpTimeLeft =
                static_cast<float>(QMDataManager::getInstance()->m_GameConfig->getInt32("PvpContinueTime"));
            if (m_scene != nullptr) m_scene->onToBattle();
            m_phaseTimer = kToBattleTime;
            break;
        case PVP_OPPONENT_ENTER: {
            if (m_scene != nullptr) m_scene->onOpponentEnter();
            m_phaseTimer = kOpponentEnterTime;
            const QMGameConfig& config = *QMDataManager::getInstance()->m_GameConfig;
            const PlayerNetData* player = PlayerNetData::getInstance();
            const int playerLevel = player->m_BaseInfo ? player->m_BaseInfo->level() : 1;
            const int opponentLevel = state->opponent ? state->opponent->level : 1;
            // Each side recovers energy at the rate for its own player level; a missing record
            // counts as level 1. The rates are set on entering this phase because growEnergy()
            // first runs here.
            state->energyRecover = QMUpgradeFunc::calEnergyRecover(config, playerLevel);
            state->opponentEnergyRecover = QMUpgradeFunc::calEnergyRecover(config, opponentLevel);
            break;
        }
        case PVP_BATTLE:
            if (m_scene != nullptr) m_scene->onBattleStart();
            break;
        case PVP_RESULT:
            m_phaseTimer = kResultTime;
            if (m_scene != nullptr) m_scene->onGetBattleResult();
            break;
        case PVP_END:
            if (m_scene != nullptr) m_scene->onGameEnd();
            break;
        default: break;
    }
}

void QMPvpController::growEnergy(float dt) {
    QMGameState* state = QMGameState::getInstance();
    state->energy = QMGameState::recoverEnergy(state->energy, state->energyRecover, dt);
    state->opponentEnergy = QMGameState::recoverEnergy(state->opponentEnergy, state->opponentEnergyRecover, dt);
}

// Only advances values; leaving a phase is left to Fsm_getNextState, which tests the timer for
// being above zero.
bool QMPvpController::Fsm_runCurState(int stateId, float dt) {
    QMGameState* state = QMGameState::getInstance();
    switch (stateId) {
        case PVP_TO_BATTLE: m_phaseTimer = std::max(m_phaseTimer - dt, 0.0f); break;
        case PVP_OPPONENT_ENTER:
            m_phaseTimer = std::max(m_phaseTimer - dt, 0.0f);
            growEnergy(dt);
            break;
        case PVP_BATTLE:
            // A time stop or pause holds back energy for both sides, but the fight clock below
            // keeps falling for as long as this phase is run.
            if (!state->timeStop && !state->paused) growEnergy(dt);
            state->pvpTimeLeft = std::max(state->pvpTimeLeft - dt, 0.0f);
            break;
        case PVP_RESULT: m_phaseTimer -= dt; break;
        default: break;
    }
    return true;
}

// A failed reply, or one arriving after preparation, is ignored, so a repeated reply cannot
// recalculate the opponent during the fight.
void QMPvpController::onGetStartPvpResult(const QMHttpResponse& response) {
    if (response.rstCode != 0 || getCurStateId() != PVP_PREPARE) return;
    const auto* body = response.body<pb::OnReqStartPvpData>();
    QMGameState* state = QMGameState::getInstance();
    if (body == nullptr || !state->opponent) return;
    // The reply's records stay valid while it is being handled; the values built from them
    // are copies.
    std::map<int, pb::PBHero*> heroes;
    for (const auto& [slot, hero] : body->teamheros()) {
        // Hero id 0 marks a slot without a hero; it is left out, and the other heroes keep their
        // slot numbers as keys.
        if (hero.heroid() != 0) heroes[slot] = const_cast<pb::PBHero*>(&hero);
    }
    std::map<std::string, pb::PBEquip*> equips;
    for (const auto& [uid, equip] : body->equips()) equips[uid] = const_cast<pb::PBEquip*>(&equip);
    state->opponent->calHeroValue(heroes, equips);
    // Pushed last: the event lets the machine leave preparation, and the opponent's hero values
    // must be ready by then.
    pushEvent(kStartEvent);
}
