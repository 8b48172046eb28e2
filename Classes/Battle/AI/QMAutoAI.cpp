/*
 * Runs a repeating timer that passes the player's camp, its energy pool and the set of used heroes
 * to QMAutoSkillTurns. In PvE the check is dropped while getHasEnemy finds nobody; in another mode
 * it goes straight through.
 */
#include "Classes/Battle/AI/QMAutoAI.h"

#include "Classes/Battle/AI/QMAutoSkillTurns.h"
#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Foundation/Tools/Constant.h"

void QMAutoAI::start() {
    schedule([this](float dt) { checkSkill(dt); }, kCheckInterval, kCheckKey);
}

void QMAutoAI::stop() {
    // Forgetting the used heroes makes the next start begin a fresh cycle.
    m_used.clear();
    unschedule(kCheckKey);
}

bool QMAutoAI::getHasEnemy() const {
    for (QMUnit* enemy : QMGameState::getInstance()->liveEnemies()) {
        const QMCollider* body = enemy->getBodyCollider();
        // Only the left edge is tested, so an enemy still partly beyond the right border already
        // counts.
        if (enemy->ifBeAttackAble() && body &&
            body->getBoundingRect().getMinX() < Constant::ENEMY_AREA_LEFT + Constant::ENEMY_AREA_WIDTH)
            return true;
    }
    return false;
}

void QMAutoAI::checkSkill(float) {
    QMGameState* state = QMGameState::getInstance();
    if (state->mode == GameMode::Pve && !getHasEnemy()) return;
    QMAutoSkillTurns::check(UnitCamp::Player, state->energy, m_used);
}
