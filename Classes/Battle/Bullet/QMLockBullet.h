#pragma once
// A homing bullet: follows its target's body centre and hits only it. A target that dies,
// vanishes, turns invulnerable or is swept is lost for good: the bullet flies on to the last
// point it knew, lands there without a hit and dies.

#include "Classes/Battle/Bullet/QMBaseBullet.h"

namespace LockBulletState {
enum : int { Follow = 1, ToLastPoint = 2, Gone = 3 };
}

class QMLockBullet : public QMBaseBullet {
public:
    static QMLockBullet* create(const QMBulletConfig* config);
    using QMBaseBullet::init;
    bool init(const QMBulletConfig* config) override;
    bool Fsm_getNextState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;
    void onCollider(QMCollider* self, QMCollider* other) override;

    QMUnit* getTarget() const { return m_target.get(); }
    engine::Vec2 getLastTargetPoint() const { return m_lastTargetPoint; }

private:
    QMHandle<QMUnit> m_target;
    engine::Vec2 m_lastTargetPoint;
    // False when the target was gone before the bullet ever saw it: nothing to fly to.
    bool m_hasPoint = false;
};
