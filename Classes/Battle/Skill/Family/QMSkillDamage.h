#pragma once
// How a skill turns its owner's attack into the attack value of its record.
// With A the owner's current Attack and X = A x sv0 + sv1 (in float):
//
//   Standard        D = int(X)
//   None            0 (the area or bullet only carries buffs)
//   Split           int(X / n) when above 1, else 1; n in double (or float: SplitFloat)
//   Seventh         int(D / 7.0) when above 1, else 1
//   Sixth           int(D / 6.0)
//   Quarter         int(D x 0.25)
//   XQuarter        int(X x 0.25) when above 1, else 1
//   AtLeastOne      int(X) when X is above 1, else 1
//   Factor          int(A x factor) (enemy skills, damage-over-time ticks, plain attacks)
//
// Truncation saturates at the int range (VornTools::truncateToInt).

#include "Classes/Battle/Skill/Family/QMSkillNumber.h"
#include "Classes/Battle/Unit/QMAtkValue.h"

class QMUnit;

enum class QMDamageRule { Standard, None, Split, SplitFloat, Seventh, Sixth, Quarter, XQuarter, AtLeastOne, Factor };

struct QMSkillDamage {
    QMDamageRule rule = QMDamageRule::Standard;
    double divisor = 1.0; // Split, SplitFloat
    QMSkillNumber factor; // Factor
    // 0: the skill row's attack type; otherwise this one (ticks are magic, 2).
    int attackType = 0;
    // Crit rate and damage of 0 instead of the owner's (the boom enemy).
    bool noCrit = false;

    int value(const QMBaseSkill& skill, float attack) const;
    // The whole record: attack type, value, the owner's current crit rate and
    // crit damage, no hit animation.
    QMAtkValue record(const QMBaseSkill& skill) const;

    static constexpr QMSkillDamage standard() { return {}; }
    static constexpr QMSkillDamage none() { return {QMDamageRule::None}; }
    static constexpr QMSkillDamage split(double n) { return {QMDamageRule::Split, n}; }
    static constexpr QMSkillDamage splitFloat(float n) { return {QMDamageRule::SplitFloat, n}; }
    static constexpr QMSkillDamage of(QMDamageRule rule) { return {rule}; }
    static constexpr QMSkillDamage factorOf(QMSkillNumber f) { return {QMDamageRule::Factor, 1.0, f}; }
    // The per-tick record of poison, burn and vine: magic, int(A x f).
    static constexpr QMSkillDamage tick(QMSkillNumber f) { return {QMDamageRule::Factor, 1.0, f, 2}; }
};
