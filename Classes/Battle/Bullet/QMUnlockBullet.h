#pragma once
// A straight bullet: flies in a fixed direction, hits each hero or enemy on its way at most
// once (up to its hit limit; -1 = no limit), never the ship, and dies 100 points beyond the
// window's edge.

#include <set>

#include "Classes/Battle/Bullet/QMBaseBullet.h"

namespace UnlockBulletState {
enum : int { Fly = 1, Gone = 2 };
}

class QMUnlockBullet : public QMBaseBullet {
public:
    static constexpr float kMargin = 100.0f;
    static QMUnlockBullet* create(const QMBulletConfig* config);
    using QMBaseBullet::init;
    bool init(const QMBulletConfig* config) override;
    bool Fsm_getNextState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;
    void onCollider(QMCollider* self, QMCollider* other) override;

    size_t getHitCount() const { return m_hitUnits.size(); }
    engine::Vec2 getDirection() const { return m_direction; }

private:
    int m_hitLimit = 0;
    engine::Vec2 m_direction;
    std::set<QMHandle<QMUnit>> m_hitUnits;
    int m_unitMask = 6;
};
