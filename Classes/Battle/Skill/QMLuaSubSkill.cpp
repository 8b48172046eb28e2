#include "Classes/Battle/Skill/QMLuaSubSkill.h"

#include "Classes/Battle/AI/QMHeroAI.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "engine/skeleton/SkeletonAnimation.h"

QMLuaSubSkill* QMLuaSubSkill::create(int id, QMUnit* owner) {
    return engine::makeAutoreleased<QMLuaSubSkill>([&](QMLuaSubSkill* s) { return s->init(id, owner); });
}

bool QMLuaSubSkill::init(int id, QMUnit* owner) {
    if (!QMBaseSkill::init(id, 1, owner)) return false;
    m_type = SkillType::Sub;
    m_cooldown = m_row ? m_row->cd : 0.0f;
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
    if (m_cooldown < 0.0f) return;
    m_cooldown -= dt;
    if (m_cooldown > 0.0f) return;
    if (isHaveTarget())
        m_ready = true;
    else
        m_cooldown = m_row ? m_row->cd : 0.0f;
    // A ready skill waits below 0 and is not asked again until it has been cast.
    if (m_ready && m_cooldown >= 0.0f) m_cooldown = -1.0f;
}

bool QMLuaSubSkill::isHaveTarget() {
    QMUnit* owner = getOwner();
    if (owner == nullptr || owner->getUnitType() != UnitType::Hero) return true;
    auto* hero = static_cast<QMBaseHero*>(owner);
    auto* ai = dynamic_cast<QMHeroAI*>(hero->getAI());
    if (ai == nullptr) return false;
    m_targetPos = ai->getPosBySmallSkill();
    return m_targetPos != engine::Vec2();
}

void QMLuaSubSkill::onCast() {
    playSkillSound();
    m_ready = false;
    QMUnit* owner = getOwner();
    if (owner == nullptr) return;
    engine::SkeletonAnimation* skeleton = owner->getSkeleton();
    if (skeleton == nullptr) {
        // Nothing to wait for: the cast fires at once.
        Fire();
        m_cooldown = m_row ? m_row->cd : 0.0f;
        return;
    }
    skeleton->setAnimation(0, m_row ? m_row->aniName : std::string(), false);
    QMHandle<QMLuaSubSkill> self(this);
    skeleton->setEventListener([self](engine::TrackEntry*, const engine::SkeletonEvent& event) {
        QMLuaSubSkill* skill = self.get();
        if (skill == nullptr) return;
        skill->onAnimationEvent(event.name());
        skill->Fire();
        skill->m_cooldown = skill->m_row ? skill->m_row->cd : 0.0f;
    });
}

QMPossiveSkill* QMPossiveSkill::create(int id, QMUnit* owner) {
    return engine::makeAutoreleased<QMPossiveSkill>([&](QMPossiveSkill* s) { return s->init(id, owner); });
}

bool QMPossiveSkill::init(int id, QMUnit* owner) {
    if (!QMBaseSkill::init(id, 1, owner)) return false;
    m_type = SkillType::Passive;
    return true;
}
