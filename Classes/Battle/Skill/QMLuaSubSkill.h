#pragma once
// A skill the unit casts by itself: its cooldown counts down from the row's cd;
// at 0 it asks isHaveTarget(): yes makes it ready, no restarts the full
// cooldown. The controller casts it (onCast: the row's animation); each
// skeleton event calls the script's onAnimationEvent, Fire() and restarts the
// cooldown.
//
// A cast cut short before the cooldown restarted (interrupt, the main skill
// taking over, the battle's end) restarts it in onSkillEnd, so the skill comes
// back instead of waiting for an event that never arrives.

#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "Classes/Battle/Skill/QMSkillCast.h"
#include "engine/base/Geometry.h"

class QMLuaSubSkill : public QMBaseSkill {
public:
    static QMLuaSubSkill* create(int id, QMUnit* owner);

    using QMBaseSkill::init;
    bool init(int id, QMUnit* owner) override;
    void onBorn() override;
    void onCast() override;
    void onDead() override;
    void onSkillEnd() override;
    virtual void Fire();
    // Heroes: the AI's small-skill point exists (and is kept); others: true.
    virtual bool isHaveTarget();

    void update(float dt) override;

    float getCooldown() const { return m_cooldown; }
    void setCooldown(float seconds) { m_cooldown = seconds; }
    void restartCooldown() { m_cooldown = row().cd; }
    engine::Vec2 getTargetPos() const { return m_targetPos; }

    // The hero AI's small-skill point when there is one (stored), else the
    // point stored last: what "the AI point" of a skill row means.
    engine::Vec2 aiPoint();

protected:
    // The start every cast shares (the custom casts too): the sound, not ready
    // any more, the cooldown held below 0 until something restarts it, and the
    // row's animation with `handler` on its events.
    void startCast(QMSkillCast::EventHandler handler);

    float m_cooldown = 0.0f;
    engine::Vec2 m_targetPos;

private:
    void onCastEvent(const std::string& name);
};
