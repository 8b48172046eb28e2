#pragma once
// A skill the unit casts by itself: it cools down, then asks whether casting makes sense
// (isHaveTarget) and becomes ready; the unit's controller casts it and every skeleton event
// of the cast fires it and restarts the cooldown.

#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "engine/base/Geometry.h"

class QMLuaSubSkill : public QMBaseSkill {
public:
    static QMLuaSubSkill* create(int id, QMUnit* owner);

    using QMBaseSkill::init;
    bool init(int id, QMUnit* owner) override;
    void onBorn() override;
    void onCast() override;
    void onDead() override;
    virtual void Fire() {}
    // A hero aims at its AI's small-skill point (none at (0, 0)); others always cast.
    virtual bool isHaveTarget();
    void update(float dt) override;

    float getCooldown() const { return m_cooldown; }
    void setCooldown(float seconds) { m_cooldown = seconds; }
    engine::Vec2 getTargetPos() const { return m_targetPos; }

protected:
    float m_cooldown = 0.0f;
    engine::Vec2 m_targetPos;
};

// A passive skill: never cast; its class acts on its own hooks.
class QMPossiveSkill : public QMBaseSkill {
public:
    static QMPossiveSkill* create(int id, QMUnit* owner);
    using QMBaseSkill::init;
    bool init(int id, QMUnit* owner) override;
    void onCast() override {}
    void onDead() override {}
};
