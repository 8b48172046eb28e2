#pragma once
// A hero's main skill: fired by the player, auto battle or the opponent's AI with active(),
// which pays its energy and starts its cooldown; the hero's controller then casts it. The
// cast plays the row's animation, keeps the caster invulnerable and above everything until
// its first skeleton event, and fires on every event.

#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "engine/base/Geometry.h"

class QMLuaMainSkill : public QMBaseSkill {
public:
    static constexpr float kCastScale = 1.5f;
    static constexpr float kCastZOrderOffset = 1000.0f;

    static QMLuaMainSkill* create(int id, QMUnit* owner);

    using QMBaseSkill::init;
    bool init(int id, QMUnit* owner) override;
    void onBorn() override;
    void onCast() override;
    void onDead() override;
    virtual void Fire() {}
    void update(float dt) override;

    // The callers decide whether the skill may be fired; active checks nothing.
    void active(engine::Vec2 point);
    void active(QMUnit* target);

    float getCooldown() const { return m_cooldown; }
    void setCooldown(float seconds) { m_cooldown = seconds; }
    float getCost() const { return m_row ? m_row->cost : 0.0f; }
    bool isCasting() const { return m_casting; }
    engine::Vec2 getTargetPos() const { return m_targetPos; }
    float getAngle() const { return m_angle; }
    QMUnit* getTargetUnit() const { return m_targetUnit.get(); }
    int getSelectionMode() const { return m_selectionMode; }
    engine::Size getSelectionSize() const { return m_selectionSize; }

protected:
    bool m_casting = false;
    float m_cooldown = 0.0f;
    engine::Vec2 m_targetPos;
    float m_angle = 0.0f;
    QMHandle<QMUnit> m_targetUnit;
    int m_selectionMode = 2;
    engine::Size m_selectionSize{100.0f, 100.0f};

    void pay();
    void onCastEvent(const std::string& name);
};
