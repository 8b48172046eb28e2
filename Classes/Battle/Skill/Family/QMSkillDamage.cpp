/*
 * Computes a skill's damage from its owner's attack and packs it with the crit values into an
 * attack record. Nothing is cached, so each record reflects the stats at the time of the call.
 */
#include "Classes/Battle/Skill/Family/QMSkillDamage.h"

#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Foundation/Tools/VornTools.h"

namespace {
int whole(double value) { return VornTools::truncateToInt(value); }
// Gives 1 for 0.4 or a negative value, and 2 for 2.9.
int atLeastOne(double value) { return value > 1.0 ? whole(value) : 1; }
} // namespace

int QMSkillDamage::value(const QMBaseSkill& skill, float attack) const {
    const float x = attack * skill.getSkillValue(0) + skill.getSkillValue(1);
    switch (rule) {
    case QMDamageRule::Standard:
        return whole(x);
    case QMDamageRule::None:
        return 0;
    case QMDamageRule::Split:
        return atLeastOne(static_cast<double>(x) / divisor);
    case QMDamageRule::SplitFloat:
        return atLeastOne(x / static_cast<float>(divisor));
    case QMDamageRule::Seventh:
        // Seventh truncates X first: 20.9 becomes 20, then 2.86, then 2.
        return atLeastOne(whole(x) / 7.0);
    case QMDamageRule::Sixth:
        return whole(whole(x) / 6.0);
    case QMDamageRule::Quarter:
        return whole(whole(x) * 0.25);
    // XQuarter has a floor that Quarter lacks: X = 3 gives 1 here but 0 there.
    case QMDamageRule::XQuarter:
        return atLeastOne(x * 0.25);
    case QMDamageRule::AtLeastOne:
        return atLeastOne(x);
    case QMDamageRule::Factor:
        // Uses the attack directly; x plays no part.
        return whole(attack * factor.of(skill));
    }
    return 0;
}

QMAtkValue QMSkillDamage::record(const QMBaseSkill& skill) const {
    QMAtkValue atk;
    const QMUnitState* stats = skill.getOwner()->getState();
    atk.attackType = attackType != 0 ? attackType : skill.getRow()->atkType;
    atk.attackValue = value(skill, stats->GetValue(StateType::Attack));
    atk.critRate = noCrit ? 0.0f : stats->GetValue(StateType::CritRate);
    atk.critDamage = noCrit ? 0.0f : stats->GetValue(StateType::CritDamage);
    return atk;
}
