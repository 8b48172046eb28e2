/*
 * Runs a homing bullet through its states: while following, each step refreshes the target's last
 * known point and flies toward it, and a collision with that target delivers the hit and ends the
 * bullet. If the target is lost first, the bullet heads for the stored point and dies there.
 * Either way m_dead leads to Gone, where the node is destroyed.
 */
#include "Classes/Battle/Bullet/QMLockBullet.h"

#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "engine/skeleton/SkeletonAnimation.h"

QMLockBullet* QMLockBullet::create(const QMBulletConfig* config) {
    return engine::makeAutoreleased<QMLockBullet>([config](QMLockBullet* b) { return b->init(config); });
}

bool QMLockBullet::init(const QMBulletConfig* config) {
    if (!QMBaseBullet::init(config)) return false;
    m_target = config->target;
    if (QMUnit* target = m_target.get()) {
        m_lastTargetPoint = target->getBodyColliderCenter();
        m_hasPoint = true;
    }
    scheduleUpdate();
    for (int state : {LockBulletState::Follow, LockBulletState::ToLastPoint, LockBulletState::Gone}) addState(state);
    startFsm(LockBulletState::Follow);
    return true;
}

bool QMLockBullet::Fsm_getNextState(int stateId) {
    if (stateId == LockBulletState::Follow) {
        // Checked before the target, so a bullet whose own hit killed the target goes straight to
        // Gone rather than on to the last point.
        if (m_dead) {
            changeState(LockBulletState::Gone);
            return true;
        }
        QMUnit* target = m_target.get();
        if (target == nullptr || !target->ifBeAttackAble()) {
            changeState(LockBulletState::ToLastPoint);
            return true;
        }
    } else if (stateId == LockBulletState::ToLastPoint && m_dead) {
        changeState(LockBulletState::Gone);
        return true;
    }
    return false;
}

void QMLockBullet::Fsm_enterNextState(int stateId) {
    // Dropping the handle makes the loss permanent: onCollider can no longer match any unit, even
    // if the old target becomes attackable again.
    if (stateId == LockBulletState::ToLastPoint) m_target.reset();
    if (stateId == LockBulletState::Gone) {
        if (m_skeleton != nullptr) m_skeleton->setVisible(false);
        destroy();
    }
}

bool QMLockBullet::Fsm_runCurState(int stateId, float dt) {
    if (stateId == LockBulletState::Follow) {
        if (QMUnit* target = m_target.get()) m_lastTargetPoint = target->getBodyColliderCenter();
        // The landing result is ignored here: while following, only a collision with the target
        // ends the flight.
        stepToward(m_lastTargetPoint, dt);
    } else if (stateId == LockBulletState::ToLastPoint) {
        if (!m_hasPoint || stepToward(m_lastTargetPoint, dt)) dead();
    }
    return false;
}

void QMLockBullet::onCollider(QMCollider*, QMCollider* other) {
    if (m_dead) return;
    QMUnit* unit = unitOf(other);
    // The null test matters once the target is gone: a collider without a unit would otherwise
    // equal the null target and kill the bullet.
    if (unit == nullptr || unit != m_target.get()) return;
    hit(unit);
    dead();
}
