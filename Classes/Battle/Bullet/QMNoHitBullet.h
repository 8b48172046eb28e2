#pragma once
// A bullet that flies to a point and hits nothing: its owner acts when it lands (onDead).

#include "Classes/Battle/Bullet/QMBaseBullet.h"

namespace NoHitBulletState {
enum : int { Fly = 1, Gone = 2 };
}

class QMNoHitBullet : public QMBaseBullet {
public:
    static QMNoHitBullet* create(const QMBulletConfig* config);
    using QMBaseBullet::init;
    bool init(const QMBulletConfig* config) override;
    bool Fsm_getNextState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;

    engine::Vec2 getLandingPoint() const { return m_landingPoint; }

private:
    engine::Vec2 m_landingPoint;
};
