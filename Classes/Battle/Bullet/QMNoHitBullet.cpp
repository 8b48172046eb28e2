/*
 * Flies a bullet to the config's target position and calls dead on landing, which fires onDead.
 * The next state check sees m_dead and moves to Gone, which destroys the node.
 */
#include "Classes/Battle/Bullet/QMNoHitBullet.h"

#include "Classes/Battle/Bullet/QMBulletConfig.h"

QMNoHitBullet* QMNoHitBullet::create(const QMBulletConfig* config) {
    return engine::makeAutoreleased<QMNoHitBullet>([config](QMNoHitBullet* b) { return b->init(config); });
}

bool QMNoHitBullet::init(const QMBulletConfig* config) {
    if (!QMBaseBullet::init(config)) return false;
    // Read in the same coordinates as the bullet's own position, since stepToward subtracts one
    // from the other.
    m_landingPoint = config->targetPos;
    scheduleUpdate();
    addState(NoHitBulletState::Fly);
    addState(NoHitBulletState::Gone);
    startFsm(NoHitBulletState::Fly);
    return true;
}

bool QMNoHitBullet::Fsm_getNextState(int stateId) {
    if (stateId != NoHitBulletState::Fly || !m_dead) return false;
    changeState(NoHitBulletState::Gone);
    return true;
}

void QMNoHitBullet::Fsm_enterNextState(int stateId) {
    if (stateId == NoHitBulletState::Gone) destroy();
}

bool QMNoHitBullet::Fsm_runCurState(int stateId, float dt) {
    if (stateId == NoHitBulletState::Fly && !m_dead && stepToward(m_landingPoint, dt)) dead();
    return false;
}
