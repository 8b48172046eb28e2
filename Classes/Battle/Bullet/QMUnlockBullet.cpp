/*
 * Moves a bullet along a direction fixed at init and lets collisions pick its victims. m_hitUnits
 * records the units already met; it both prevents repeat hits and counts toward the limit.
 * Reaching the limit or leaving the widened window marks the bullet dead, and the state machine
 * then destroys it.
 */
#include "Classes/Battle/Bullet/QMUnlockBullet.h"

#include <cmath>

#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Foundation/Tools/Constant.h"

QMUnlockBullet* QMUnlockBullet::create(const QMBulletConfig* config) {
    return engine::makeAutoreleased<QMUnlockBullet>([config](QMUnlockBullet* b) { return b->init(config); });
}

bool QMUnlockBullet::init(const QMBulletConfig* config) {
    if (!QMBaseBullet::init(config)) return false;
    const float radians = config->angle * Constant::PI / 180.0f;
    m_direction = engine::Vec2(std::cos(radians), std::sin(radians));
    // The config's angle is counter-clockwise while node rotation is clockwise, hence the sign:
    // angle 90 gives direction (0, 1) and rotation -90.
    setRotation(-config->angle);
    m_hitLimit = config->hitLimit;
    m_unitMask = static_cast<int>(UnitType::Hero) | static_cast<int>(UnitType::Enemy);
    scheduleUpdate();
    addState(UnlockBulletState::Fly);
    addState(UnlockBulletState::Gone);
    startFsm(UnlockBulletState::Fly);
    return true;
}

bool QMUnlockBullet::Fsm_getNextState(int stateId) {
    if (stateId != UnlockBulletState::Fly || !m_dead) return false;
    changeState(UnlockBulletState::Gone);
    return true;
}

void QMUnlockBullet::Fsm_enterNextState(int stateId) {
    if (stateId == UnlockBulletState::Gone) destroy();
}

bool QMUnlockBullet::Fsm_runCurState(int stateId, float dt) {
    if (stateId != UnlockBulletState::Fly) return false;
    const engine::Vec2 step = m_direction * (m_row.speed * dt);
    setPosition(getPositionX() + step.x, getPositionY() + step.y);
    const float x = getPositionX(), y = getPositionY();
    if (x > Constant::WIN_WIDTH + kMargin || x < -kMargin || y > Constant::WIN_HEIGHT + kMargin || y < -kMargin) dead();
    return false;
}

void QMUnlockBullet::onCollider(QMCollider*, QMCollider* other) {
    if (m_dead) return;
    QMUnit* unit = unitOf(other);
    if (unit == nullptr || (static_cast<int>(unit->getUnitType()) & m_unitMask) == 0) return;
    // An overlap can last several frames and is reported in each pass, so a unit already recorded
    // is ignored.
    if (m_hitUnits.count(QMHandle<QMUnit>(unit)) != 0) return;
    // With limit 0 this holds from the start, so the bullet hits nothing yet flies on to the
    // margin; -1 skips the test.
    if (m_hitLimit >= 0 && static_cast<int>(m_hitUnits.size()) >= m_hitLimit) return;
    m_hitUnits.insert(QMHandle<QMUnit>(unit));
    hit(unit);
    // With limit 2 the first unit leaves the count at 1 and the bullet flies on; the second brings
    // it to 2 and ends it. A unit counts even if hit() found it invulnerable.
    if (m_hitLimit > 0 && static_cast<int>(m_hitUnits.size()) >= m_hitLimit) dead();
}
