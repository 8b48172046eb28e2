#pragma once
// What a firer wants a bullet to be. Nobody builds a bullet itself: fill a config and raise
// EVENT_CREATE_BULLET with it and the start point; the battle scene builds the bullet
// through QMBulletManager. Built auto-released by the three builders, so it lives until the
// end of the frame unless kept. The shooter and the target are held by handle.

#include <functional>
#include <vector>

#include "Classes/Battle/Buff/QMBuffConfig.h"
#include "Classes/Battle/Bullet/BulletType.h"
#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Unit/QMAtkValue.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class QMBaseBullet;
class QMUnit;

class QMBulletConfig : public engine::Ref {
public:
    static QMBulletConfig* createLock(int id, QMUnit* shooter, const QMAtkValue& atk, QMUnit* target);
    // hitLimit: how many distinct units it may hit; -1 = no limit, 0 = none.
    static QMBulletConfig* createUnlock(int id, QMUnit* shooter, const QMAtkValue& atk, float angle, int hitLimit);
    static QMBulletConfig* createNoHit(int id, QMUnit* shooter, const engine::Vec2& targetPos);

    void setBulletScale(float scale) { bulletScale = scale; }
    void addBuffConfig(const QMBuffConfig& config) { buffConfigs.push_back(config); }

    // Buffs given to every hero or enemy it hits.
    std::vector<QMBuffConfig> buffConfigs;
    // After each hit on a hero or enemy.
    std::function<void(QMBaseBullet*, QMUnit*)> onHit;
    // When the bullet dies.
    std::function<void(QMBaseBullet*)> onDead;
    BulletType type = BulletType::Lock;
    int id = 0;
    QMHandle<QMUnit> shooter;
    QMAtkValue atkValue;
    QMHandle<QMUnit> target;
    engine::Vec2 targetPos;
    // Degrees, counter-clockwise from +x.
    float angle = 0.0f;
    int hitLimit = 0;
    float bulletScale = 1.0f;
};
