#include "Classes/Battle/Skill/QMLuaSubSkill.h"

#include "Classes/Battle/Skill/QMSkillCast.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/Skill/SkillType.h"
#include "Classes/Battle/Unit/QMUnit.h"

QMLuaSubSkill* QMLuaSubSkill::create(int id, QMUnit* owner) {
    return engine::makeAutoreleased<QMLuaSubSkill>(
        [id, owner](QMLuaSubSkill* skill) { return skill->init(id, owner); });
}

bool QMLuaSubSkill::init(int id, QMUnit* owner) {
    if (!QMBaseSkill::init(id, owner)) return false;
    m_type = SkillType::Sub;
    m_cooldown = row().cd;
    m_targetPos = engine::Vec2();
    return true;
}

void QMLuaSubSkill::onBorn() {
    QMBaseSkill::onBorn();
    scheduleUpdate();
}

void QMLuaSubSkill::onDead() {
    QMBaseSkill::onDead();
    unscheduleUpdate();
}

void QMLuaSubSkill::update(float dt) {
    if (m_cooldown < 0.0f) return; // ready, or cast and waiting for its event
    m_cooldown -= dt;
    if (m_cooldown > 0.0f) return;
    if (isHaveTarget()) {
        m_ready = true;
    } else {
        m_cooldown = row().cd;
    }
}

engine::Vec2 QMLuaSubSkill::aiPoint() {
    const engine::Vec2 point = QMSkillUnits::smallSkillPoint(getOwner());
    if (point.x != 0.0f || point.y != 0.0f) m_targetPos = point;
    return m_targetPos;
}

bool QMLuaSubSkill::isHaveTarget() {
    if (getOwner()->getUnitType() != UnitType::Hero) return true;
    // Kept only when found, so a later Fire still has the last point found.
    const engine::Vec2 point = QMSkillUnits::smallSkillPoint(getOwner());
    if (point.x == 0.0f && point.y == 0.0f) return false;
    m_targetPos = point;
    return true;
}

void QMLuaSubSkill::startCast(QMSkillCast::EventHandler handler) {
    playSkillSound();
    m_ready = false;
    // Below 0 until an event restarts it: the readiness check waits meanwhile.
    if (m_cooldown >= 0.0f) m_cooldown = -1.0f;
    QMSkillCast::play(this, handler);
}

void QMLuaSubSkill::onCast() {
    QMBaseSkill::onCast();
    startCast(
        [](QMBaseSkill* skill, const std::string& name) { static_cast<QMLuaSubSkill*>(skill)->onCastEvent(name); });
}

void QMLuaSubSkill::onCastEvent(const std::string& name) {
    onAnimationEvent(name);
    Fire();
    restartCooldown();
}

void QMLuaSubSkill::onSkillEnd() {
    QMBaseSkill::onSkillEnd();
    if (m_cooldown < 0.0f && !m_ready) {
        // Cut short: no late event of this cast fires it any more.
        QMSkillCast::stop(this);
        restartCooldown();
    }
}

void QMLuaSubSkill::Fire() {}
