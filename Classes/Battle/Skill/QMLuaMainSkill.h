#pragma once
// A hero's main skill. The player (its button), auto battle or the arena
// opponent's AI fires it with active(), which pays its energy and starts its
// cooldown; the hero's controller then casts it (onCast). The cast plays the
// row's animation bigger and above everything, makes the hero untouchable and
// raises EVENT_HERO_MAIN_SKILL_START; each skeleton event calls the script's
// onAnimationEvent and Fire(), and raises EVENT_HERO_MAIN_SKILL_FIRE. The
// first event lowers the untouchable counter again.
//
// A cast cut short before its first event (the hero interrupted, dead or the
// battle over: the controller leaves its main-skill state and calls
// onSkillEnd) is undone there: the counter is lowered, the look restored and
// EVENT_HERO_MAIN_SKILL_FIRE raised, so neither the hero nor the time stop of
// the battle scene is left hanging.

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "Classes/Battle/Skill/QMSkillCast.h"
#include "engine/base/Geometry.h"

class QMLuaMainSkill : public QMBaseSkill {
public:
    // Aiming help of the battle menus.
    static constexpr int kSelectNone = 0;
    static constexpr int kSelectDirection = 1;
    static constexpr int kSelectArea = 2;
    static constexpr float kCastScale = 1.5f;
    static constexpr float kCastZOrderOffset = 1000.0f;

    static QMLuaMainSkill* create(int id, QMUnit* owner);

    using QMBaseSkill::init;
    bool init(int id, QMUnit* owner) override;
    void onBorn() override;
    void onCast() override;
    void onDead() override;
    void onSkillEnd() override;
    virtual void Fire();

    // Fires at a point (the callers check energy and cooldown).
    void active(engine::Vec2 point);
    void active(QMUnit* target);

    void update(float dt) override;

    float getCooldown() const { return m_cooldown; }
    float getCost() const { return m_row ? m_row->cost : 0.0f; }
    void setCooldown(float seconds) { m_cooldown = seconds; }
    bool isCasting() const { return m_casting; }
    engine::Vec2 getTargetPos() const { return m_targetPos; }
    float getAngle() const { return m_angle; }
    QMUnit* getTargetUnit() const;
    int getSelectionMode() const { return m_selectionMode; }
    engine::Size getSelectionSize() const { return m_selectionSize; }
    void setSelection(int mode, engine::Size size) {
        m_selectionMode = mode;
        m_selectionSize = size;
    }

protected:
    // Steps shared with the custom casts of the jump skills.
    void payAndArm();
    // The sound, not ready any more, the row's animation with `handler` on its events.
    void startCast(QMSkillCast::EventHandler handler);
    // Marks the cast: scale 1.5, the untouchable counter, drawn on top, event 0.
    void beginCastLook();
    // What is left of beginCastLook, undone once: the counter, event 1, the
    // scale and the z-order.
    void endCastLook();

    // The untouchable counter was raised by this cast and not lowered yet.
    bool m_casting = false;
    // Event 0 was raised and event 1 not yet.
    bool m_startRaised = false;
    float m_cooldown = 0.0f;
    engine::Vec2 m_targetPos;
    float m_angle = 0.0f;
    QMHandle<QMUnit> m_targetUnit;
    int m_selectionMode = kSelectArea;
    engine::Size m_selectionSize{100.0f, 100.0f};

private:
    void onCastEvent(const std::string& name);
};
