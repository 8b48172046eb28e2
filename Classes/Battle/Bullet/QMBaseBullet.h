#pragma once
// A flying battle object that carries one attack from its shooter to the units it meets.
// Three kinds: QMLockBullet follows one target and hits only it (a lost target: it flies on
// to the last point it knew and lands there without a hit), QMUnlockBullet flies straight and
// may pierce several units, QMNoHitBullet flies to a point and hits nothing. Each runs a
// small state machine from its own frame update and is hit-tested by the collider pass.
//
// The shooter is held by handle: a bullet whose shooter has been swept still lands, with
// no attacker named.

#include <functional>
#include <vector>

#include "Classes/Battle/Buff/QMBuffConfig.h"
#include "Classes/Battle/Entity/QMEnity.h"
#include "Classes/Battle/Fsm/QMFsm.h"
#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMAtkValue.h"
#include "Classes/Battle/Unit/UnitCamp.h"
#include "Classes/Data/QMBulletInfo.h"

class QMBulletConfig;

class QMBaseBullet : public QMEnity, public QMFsm {
public:
    static constexpr const char* kJson = "spine/bullet/bullet.json";
    static constexpr const char* kAtlas = "spine/bullet/bullet.atlas";

    using QMEnity::init;
    // False (logged) when the id has no bullet row: no bullet is built.
    virtual bool init(const QMBulletConfig* config);

    void setCamp(UnitCamp camp);
    QMUnit* GetShooter() const { return m_shooter.get(); }
    void hit(QMUnit* unit);
    void dead();
    void update(float dt) override;

    bool isDead() const { return m_dead; }
    int getId() const { return m_id; }
    const Bullet_Info& getRow() const { return m_row; }
    const QMAtkValue& getAttack() const { return m_attack; }

protected:
    bool m_dead = false;
    int m_id = 0;
    Bullet_Info m_row;
    QMHandle<QMUnit> m_shooter;
    QMAtkValue m_attack;
    std::vector<QMBuffConfig> m_buffConfigs;
    std::function<void(QMBaseBullet*, QMUnit*)> m_onHit;
    std::function<void(QMBaseBullet*)> m_onDead;

    // One step toward a point at the row's speed; true when it lands exactly on it.
    bool stepToward(const engine::Vec2& point, float dt);
    // The unit that owns the other collider, or null.
    static QMUnit* unitOf(QMCollider* collider);
};
