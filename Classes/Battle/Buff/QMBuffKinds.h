#pragma once
// The buff kinds that QMBuffManager builds, by BuffType:
//   Prop, Slow      attribute changes only; Slow's MoveSpeed property does the slowing
//   Freeze          stops the owner (a time-stop hold) while it runs
//   Stun            interrupts the owner, with one jump when its value (height) is set
//   Vine            interrupts the owner and ticks damage
//   Dot             Burn and Poison: ticks damage
//   KnockBack       pushes the owner value points away in 0.3 s, slowing to rest

#include "Classes/Battle/Buff/QMBaseBuff.h"
#include "engine/base/Geometry.h"

class QMBuffProp : public QMBuffKind<QMBuffProp> {
public:
    void update(float dt) override { reduceTime(dt); }
};

class QMBuffSlow : public QMBuffKind<QMBuffSlow> {
public:
    void update(float dt) override { reduceTime(dt); }
};

class QMBuffFreeze : public QMBuffKind<QMBuffFreeze> {
public:
    void update(float dt) override { reduceTime(dt); }
    void onStart() override;
    void onEnd() override;
};

class QMBuffStun : public QMBuffKind<QMBuffStun> {
public:
    static constexpr float kJumpSeconds = 0.3f;
    void update(float dt) override { reduceTime(dt); }
    void onStart() override;
    void onEnd() override;
};

// Damage of config.atkValue every duration / tickCount seconds, at most one tick a frame;
// a tick count of 0 never ticks.
class QMBuffTicks {
public:
    void setUp(const QMBuffConfig& config);
    // True when a tick is due this frame.
    bool advance(float dt);
    float getInterval() const { return m_interval; }

private:
    float m_interval = 0.0f;
    float m_elapsed = 0.0f;
};

class QMBuffDot : public QMBuffKind<QMBuffDot> {
public:
    bool init(QMUnit* caster, const QMBuffConfig& config) override;
    void update(float dt) override;

protected:
    QMBuffTicks m_ticks;
};

// Burn and Poison are Dots by another name; the manager builds a QMBuffDot for both.
using QMBuffBurn = QMBuffDot;
using QMBuffPoison = QMBuffDot;

class QMBuffVine : public QMBuffKind<QMBuffVine> {
public:
    bool init(QMUnit* caster, const QMBuffConfig& config) override;
    void update(float dt) override;
    void onStart() override;
    void onEnd() override;

private:
    QMBuffTicks m_ticks;
};

class QMBuffKnockBack : public QMBuffKind<QMBuffKnockBack> {
public:
    static constexpr float kPushSeconds = 0.3f;
    bool init(QMUnit* caster, const QMBuffConfig& config) override;
    void update(float dt) override;
    void onStart() override;
    void onEnd() override;

    float getStartSpeed() const { return m_startSpeed; }
    float getDeceleration() const { return m_deceleration; }

private:
    float m_startSpeed = 0.0f;
    float m_deceleration = 0.0f;
    float m_elapsed = 0.0f;
    bool m_hasHome = false;
    engine::Vec2 m_home;
};
