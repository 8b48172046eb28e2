/*
 * Holds what the bullet kinds share: setup from a config and a data row, one step of flight, the
 * effect of a hit, and death. init copies the attack, buffs and callbacks out of the config, so
 * later changes to the config do not reach the bullet. A subclass drives the flight from its state
 * machine, calls hit when a unit is met and dead when the flight is over. dead only marks the
 * bullet; the subclass's state machine sees the mark and destroys the node.
 */
#include "Classes/Battle/Bullet/QMBaseBullet.h"

#include <cmath>

#include "Classes/Battle/Buff/QMBuffManager.h"
#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

bool QMBaseBullet::init(const QMBulletConfig* config) {
    if (config == nullptr) return false;
    const QMDataManager* data = QMDataManager::getInstance();
    const Bullet_Info* row = data->m_BulletInfo ? data->m_BulletInfo->getInfoById(config->id) : nullptr;
    if (row == nullptr) {
        engine::logError("QMBaseBullet: no bullet row %d", config->id);
        return false;
    }
    m_row = *row;
    QMEnity::init(kJson, kAtlas);
    QMCollider* box = addCollider(ColliderGroup::Bullet,
                                  engine::Size(static_cast<float>(m_row.boxWidth), static_cast<float>(m_row.boxHeight)),
                                  engine::Vec2(0.5f, 0.5f));
    setSpineScale(config->bulletScale);
    box->setRotated(m_row.isOBB);
    if (m_skeleton != nullptr) m_skeleton->setAnimation(0, m_row.bulletAniName, true);
    m_id = config->id;
    m_shooter = config->shooter;
    m_onHit = config->onHit;
    m_onDead = config->onDead;
    m_buffConfigs = config->buffConfigs;
    m_attack = config->atkValue;
    // Must follow the copy of the attack above, which would otherwise overwrite the row's
    // animation name.
    m_attack.hitAniName = m_row.hitAniName;
    return true;
}

// Needs init to have run, since that adds the collider. The collision pass skips pairs whose camp
// masks share a bit.
void QMBaseBullet::setCamp(UnitCamp camp) {
    for (QMCollider* collider : m_colliders) collider->setCampMask(static_cast<int>(camp));
}

void QMBaseBullet::update(float dt) { updateFsm(dt); }

bool QMBaseBullet::stepToward(const engine::Vec2& point, float dt) {
    const engine::Vec2 v = point - getPosition();
    const float reach = m_row.speed * dt;
    // At speed 300 and dt 0.02 the reach is 6: from 10 away the bullet moves 6, and next frame the
    // remaining 4 is under 6, so it lands exactly. A distance equal to the reach gets there now
    // but reports landing one frame later.
    const bool lands = v.length() < reach;
    const engine::Vec2 step = lands ? v : v.getNormalized() * reach;
    const float x = getPositionX() + step.x, y = getPositionY() + step.y;
    // A zero step has no direction: atan2(0, 0) gives 0 and would turn the bullet to face +x.
    if (step.x != 0.0f || step.y != 0.0f)
        setPositionAndRotation(x, y, -std::atan2(step.y, step.x) * kDegreesPerRadian);
    else
        setPosition(x, y);
    return lands;
}

QMUnit* QMBaseBullet::unitOf(QMCollider* collider) {
    return collider ? dynamic_cast<QMUnit*>(collider->getParent()) : nullptr;
}

void QMBaseBullet::hit(QMUnit* unit) {
    if (unit == nullptr || unit->getInvulnerable() > 0) return;
    QMUnit* shooter = m_shooter.get();
    // The ship takes damage only: no buffs and no onHit call. The point passed along combines a
    // fixed x near the ship's width with the bullet's own height.
    if (unit->getUnitType() == UnitType::Ship) {
        if (m_attack.attackValue >= 1)
            unit->beHurt(m_attack, shooter, engine::Vec2(Constant::SHIP_WIDTH - 30.0f, getPositionY()));
        return;
    }
    // The unit may die of this hit; keep both alive until the hit is over.
    engine::RefPtr<QMBaseBullet> keepSelf(this);
    engine::RefPtr<QMUnit> keepUnit(unit);
    // Buffs go on before the damage, and each hit creates new buff objects from the stored
    // configs.
    for (const QMBuffConfig& config : m_buffConfigs)
        unit->addBuff(QMBuffManager::getInstance()->createBuff(shooter, config));
    if (m_attack.attackValue > 0) unit->beHurt(m_attack, shooter);
    if (m_onHit) m_onHit(this, unit);
}

void QMBaseBullet::dead() {
    if (m_dead) return;
    // Set before the callback, so a second dead() from inside onDead returns at once and the
    // callback runs once.
    m_dead = true;
    for (QMCollider* collider : m_colliders) collider->setEnabled(false);
    if (m_onDead) m_onDead(this);
}
