/*
 * Carries out the actions that enemy states have in common and answers the questions their rules
 * ask, all through a checked pointer to the enemy. One flag on the enemy, read by busy(), covers
 * both a normal blow and a cast: starting either sets it and leaving the state clears it. The
 * cooldown also lives on the enemy and spaces the blows. Each enter action that changes the
 * skeleton's speed has a leave action that puts it back to 1.
 */
#include "Classes/Battle/Controller/QMEnemyController.h"

#include <algorithm>

#include "Classes/Battle/AI/QMEnemyAI.h"
#include "Classes/Battle/Controller/QMBeetleEnemyController.h"
#include "Classes/Battle/Controller/QMMeleeEnemyController.h"
#include "Classes/Battle/Controller/QMPlantEnemyController.h"
#include "Classes/Battle/Controller/QMPortalEnemyController.h"
#include "Classes/Battle/Controller/QMRangeEnemyController.h"
#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "engine/skeleton/SkeletonAnimation.h"

QMActionController* QMEnemyController::createFor(EnemyActionType type) {
    switch (type) {
        case EnemyActionType::Melee: return QMMeleeEnemyController::create();
        case EnemyActionType::Range: return QMRangeEnemyController::create();
        case EnemyActionType::Plant: return QMPlantEnemyController::create();
        case EnemyActionType::Beetle: return QMBeetleEnemyController::create();
        case EnemyActionType::Portal: return QMPortalEnemyController::create();
    }
    return nullptr;
}

void QMEnemyController::setUnit(QMUnit* unit) {
    QMActionController::setUnit(unit);
    // Null when the unit is not an enemy. The questions then answer false or 0 and the actions do
    // nothing.
    m_enemy = dynamic_cast<QMBaseEnemy*>(unit);
}

bool QMEnemyController::hasTarget() const {
    QMBaseEnemy* e = enemy();
    return e && e->getAI() && e->getAI()->isHaveTarget();
}

bool QMEnemyController::skillReady() const {
    QMBaseEnemy* e = enemy();
    return e && e->checkActiveSkill();
}

bool QMEnemyController::busy() const {
    QMBaseEnemy* e = enemy();
    return e && e->getNormalAttacking();
}

bool QMEnemyController::cooled() const {
    QMBaseEnemy* e = enemy();
    return e && e->getCooldown() <= 0.0f;
}

float QMEnemyController::x() const {
    QMBaseEnemy* e = enemy();
    // Without an enemy this gives 0, which lies below both of the beetle's limits.
    return e ? e->getPositionX() : 0.0f;
}

void QMEnemyController::enterMove() {
    QMBaseEnemy* e = enemy();
    if (e == nullptr) return;
    if (engine::SkeletonAnimation* s = skeleton()) {
        s->setAnimation(0, "move", true);
        // Listeners of an earlier state, such as those of an attack, must not fire while the enemy
        // walks.
        s->setCompleteListener(nullptr);
        s->setEventListener(nullptr);
    }
    e->setSpineSpeedByMoveSpeed();
}

void QMEnemyController::runMove(float dt) {
    if (QMBaseEnemy* e = enemy()) e->enemyMove(dt);
}

void QMEnemyController::leaveMove() {
    if (engine::SkeletonAnimation* s = skeleton()) s->setTimeScale(1.0f);
}

void QMEnemyController::enterAttack(bool keepIdle) {
    QMBaseEnemy* e = enemy();
    if (e == nullptr) return;
    if (engine::SkeletonAnimation* s = skeleton()) {
        // When idle already plays it runs on without a jump, unless the caller asks for a restart.
        if (keepIdle || !trackPlays("idle")) s->setAnimation(0, "idle", true);
        e->listenToAttack();
    }
    e->setSpineSpeedByAtkSpeed();
}

void QMEnemyController::runAttack() {
    QMBaseEnemy* e = enemy();
    if (e == nullptr || busy() || !cooled()) return;
    const float interval = e->getState()->GetValue(StateType::AttackInterval);
    // Adding to the cooldown, not replacing it, keeps the time by which the blow was late: at
    // -0.02 with an interval of 1.0 the next wait is 0.98. A negative interval counts as 0.
    e->setCooldown(e->getCooldown() + (interval > 0.0f ? interval : 0.0f));
    if (engine::SkeletonAnimation* s = skeleton()) {
        s->setAnimation(0, "atk", false);
        // Idle is queued behind the blow, so the skeleton does not stand in the last attack frame
        // until the next one.
        s->addAnimation(0, "idle", true);
        e->setNormalAttacking(true);
    } else {
        // No animation to wait for: the blow lands at once.
        e->baseFireFun();
    }
}

void QMEnemyController::leaveAttack() {
    QMBaseEnemy* e = enemy();
    if (e == nullptr) return;
    // A blow cut short by an interrupt would otherwise leave busy() true and hold up the next
    // attack.
    e->setNormalAttacking(false);
    if (engine::SkeletonAnimation* s = skeleton()) s->setTimeScale(1.0f);
}

void QMEnemyController::enterActiveSkill() {
    QMBaseEnemy* e = enemy();
    if (e == nullptr) return;
    e->listenToCastEnd(e->getActiveSkill());
    if (QMBaseSkill* skill = e->getActiveSkill()) skill->onCast();
    // Holds the state through busy() until the flag is cleared, so the rules do not leave in
    // mid-cast.
    e->setNormalAttacking(true);
}

void QMEnemyController::leaveActiveSkill() {
    QMBaseEnemy* e = enemy();
    if (e == nullptr) return;
    // Also reached when the cast is cut short, so the skill is told of its end in that case too.
    if (QMBaseSkill* skill = e->getActiveSkill()) skill->onSkillEnd();
    e->setNormalAttacking(false);
}

void QMEnemyController::enterIdle() {
    if (engine::SkeletonAnimation* s = skeleton()) {
        if (!trackPlays("idle")) s->setAnimation(0, "idle", true);
        // Dropped even when idle already plays, since the listeners may stem from another action.
        s->setCompleteListener(nullptr);
        s->setEventListener(nullptr);
    }
}

void QMEnemyController::countDown(float dt) {
    // A step longer than the rest ends at 0: a timer of 0.01 and a dt of 0.016 give 0, not -0.006.
    if (m_timer > 0.0f) m_timer = std::max(0.0f, m_timer - dt);
}
