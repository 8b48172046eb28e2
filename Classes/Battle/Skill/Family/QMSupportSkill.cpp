/*
 * Turns a receiver rule into a list of units, then heals and buffs each of them. fireSupport is
 * static and gets everything as arguments, so main skills can share it. For the sub skills,
 * initSupport stores the spec and prepares the buff, and Fire passes both on.
 */
#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

#include "Classes/Battle/Skill/Family/QMSkillDamage.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"

#include <vector>

void QMSupportSkill::fireSupport(const QMBaseSkill& skill, const QMSupportSpec& spec, const QMBuffConfig* prepared) {
    QMUnit* owner = skill.getOwner();
    std::vector<QMUnit*> receivers;
    switch (spec.receiver) {
    case QMSupportReceiver::LowestAttackable:
        receivers.push_back(QMSkillUnits::lowestHealthAlly(owner, QMSkillUnits::AllyFilter::Attackable));
        break;
    case QMSupportReceiver::LowestAlive:
        receivers.push_back(QMSkillUnits::lowestHealthAlly(owner, QMSkillUnits::AllyFilter::NotDead));
        break;
    case QMSupportReceiver::Owner:
        receivers.push_back(owner);
        break;
    case QMSupportReceiver::AllAlive:
        receivers = QMSkillUnits::allies(owner, QMSkillUnits::AllyFilter::NotDead);
        break;
    case QMSupportReceiver::RandomAlive:
        receivers.push_back(QMSkillUnits::randomAlly(owner));
        break;
    case QMSupportReceiver::Ship:
        receivers.push_back(QMSkillUnits::shipUnit());
        break;
    }
    // Worked out once from the owner's Attack, so each receiver is healed by the same amount.
    const int amount = spec.heal ? QMSkillDamage::standard().value(skill, skill.getOwner()->getState()->GetValue(StateType::Attack)) : 0;
    for (QMUnit* unit : receivers) {
        // The single-unit rules push their lookup's result unchecked, so a null is dropped here.
        if (unit == nullptr) continue;
        if (spec.heal) {
            if (spec.healVisual) QMSkillEffects::showHeal(unit);
            unit->beRecovery(amount);
        }
        if (spec.buff) {
            if (prepared != nullptr) {
                QMSkillEffects::giveBuff(skill, unit, *prepared);
            } else {
                // Built separately for each receiver, from the skill's values at this moment.
                QMSkillEffects::giveBuff(skill, unit, spec.buff->build(skill));
            }
        }
    }
}

bool QMSupportSkill::initSupport(int id, QMUnit* owner, const QMSupportSpec& spec) {
    if (!QMLuaSubSkill::init(id, owner)) return false;
    // Must be set before initBuff, which reads it; only the address is kept, so the spec must
    // outlive the skill.
    spec_ = &spec;
    initBuff();
    return true;
}

void QMSupportSkill::initBuff() {
    // Left empty unless the spec asks for preparation, which makes Fire pass null.
    prepared_.reset();
    if (spec_->prepared && spec_->buff) prepared_ = spec_->buff->build(*this);
}

void QMSupportSkill::Fire() { fireSupport(*this, *spec_, prepared_ ? &*prepared_ : nullptr); }
