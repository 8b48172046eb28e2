/*
 * Checks the opponent's side on each tick and, while m_playerAuto is set, the player's side before
 * it. Each side has its own energy pool and used set, so their cycles advance independently.
 */
#include "Classes/Battle/AI/QMPvpAutoAI.h"

#include "Classes/Battle/AI/QMAutoSkillTurns.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseHero.h"

void QMPvpAutoAI::start() {
    schedule([this](float dt) { checkSkill(dt); }, 1.0f, "check");
}

void QMPvpAutoAI::stop() {
    // Both cycles restart, but m_playerAuto is left alone, so a later start keeps the player's
    // choice.
    m_usedPlayer.clear();
    m_usedOpponent.clear();
    unschedule("check");
}

void QMPvpAutoAI::checkSkill(float) {
    if (m_playerAuto) checkPlayerSkill();
    checkOpponentSkill();
}

void QMPvpAutoAI::checkPlayerSkill() {
    QMAutoSkillTurns::check(UnitCamp::Player, QMGameState::getInstance()->energy, m_usedPlayer, kSkippedPlayerSkill);
}

void QMPvpAutoAI::checkOpponentSkill() {
    QMAutoSkillTurns::check(UnitCamp::Opponent, QMGameState::getInstance()->opponentEnergy, m_usedOpponent);
}
