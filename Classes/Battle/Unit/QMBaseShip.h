#pragma once
// The player's ship in a PvE battle: a unit as tall as the field at its left edge, with a
// four-state machine for its damage look (Intact above 2/3 of its starting hit points,
// Damaged, Wrecked below 1/3, Destroyed at 0) and a timed invincibility shield. Its frame
// update counts a fixed 1/60 s whatever the frame's length, so its shield lasts the same
// number of frames on every machine. State 4 is its death, which the PvE controller reads as
// a lost battle.

#include "Classes/Battle/Fsm/QMFsm.h"
#include "Classes/Battle/Unit/QMUnit.h"

namespace ShipState {
enum : int {
    Intact = 1,
    Damaged = 2,
    Wrecked = 3,
    Destroyed = 4,
};
} // namespace ShipState

class QMBaseShip : public QMUnit, public QMFsm {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr const char* kJson = "spine/role/10000.json";
    static constexpr const char* kAtlas = "spine/role/10000.atlas";

    static QMBaseShip* create() { return engine::makeAutoreleased<QMBaseShip>(); }
    bool init() override;

    // Invincible for that many seconds; 0 or less takes a running shield down at once.
    void setWudiState(float seconds);
    void reset();

    void update(float dt) override;
    using QMUnit::beHurt;
    void beHurt(QMAtkValue& atk, QMUnit* attacker, engine::Vec2 point) override;
    void beRecovery(int amount) override;

    bool Fsm_getNextState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;

    int getTwoThirds() const { return m_twoThirds; }
    int getOneThird() const { return m_oneThird; }
    bool isInvincible() const { return m_invincible; }
    float getInvincibleDuration() const { return m_invincibleDuration; }

private:
    int m_twoThirds = 0;
    int m_oneThird = 0;
    bool m_invincible = false;
    float m_invincibleDuration = 0.0f;
    float m_invincibleElapsed = 0.0f;

    void endShield();
};
