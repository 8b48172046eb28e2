/*
 * Builds bullet configs in two steps: make creates the auto-released object with type, id and
 * shooter, then each builder fills in what its kind of bullet needs. Other fields keep their
 * header defaults. Scale, buffs and callbacks are set by the caller afterwards, before the bullet
 * is built, because the bullet copies them in its init.
 */
#include "Classes/Battle/Bullet/QMBulletConfig.h"

#include "Classes/Battle/Unit/QMUnit.h"

namespace {
QMBulletConfig* make(BulletType type, int id, QMUnit* shooter) {
    auto* config = new QMBulletConfig();
    config->autorelease();
    config->type = type;
    config->id = id;
    config->shooter = shooter;
    return config;
}
} // namespace

QMBulletConfig* QMBulletConfig::createLock(int id, QMUnit* shooter, const QMAtkValue& atk, QMUnit* target) {
    QMBulletConfig* config = make(BulletType::Lock, id, shooter);
    config->atkValue = atk;
    config->target = target;
    return config;
}

QMBulletConfig* QMBulletConfig::createUnlock(int id, QMUnit* shooter, const QMAtkValue& atk, float angle,
                                             int hitLimit) {
    QMBulletConfig* config = make(BulletType::Unlock, id, shooter);
    config->atkValue = atk;
    config->angle = angle;
    config->hitLimit = hitLimit;
    return config;
}

// Takes no attack, so atkValue stays default-constructed.
QMBulletConfig* QMBulletConfig::createNoHit(int id, QMUnit* shooter, const engine::Vec2& targetPos) {
    QMBulletConfig* config = make(BulletType::NoHit, id, shooter);
    config->targetPos = targetPos;
    return config;
}
