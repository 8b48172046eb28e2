#pragma once
// A buff a skill gives, as its descriptor names it: the builder (kind), which
// values are its duration and strength, its tick record, up to two properties
// and its effect animations. build() makes the QMBuffConfig from the skill's
// values at that moment, with the skill's id as the buff's id.

#include "Classes/Battle/Buff/QMBuffConfig.h"
#include "Classes/Battle/Skill/Family/QMSkillDamage.h"
#include "Classes/Battle/Skill/Family/QMSkillNumber.h"
#include "Classes/Battle/Unit/StateBuffType.h"

#include <vector>

enum class QMSkillBuffKind { Prop, Slow, Stun, Freeze, Poison, Burn, Vine, KnockBack };

struct QMSkillBuffProp {
    StateBuffType type = StateBuffType::Attack;
    QMSkillNumber rate;
};

struct QMSkillBuffDesc {
    QMSkillBuffKind kind = QMSkillBuffKind::Prop;
    QMSkillNumber duration;
    // Slow: the rate; Stun: the jump height; KnockBack: the distance.
    QMSkillNumber strength;
    // Poison, Burn, Vine: the record of one tick and the number of ticks.
    QMSkillDamage tick;
    QMSkillNumber ticks;
    std::vector<QMSkillBuffProp> props;
    // Prop buffs only: setAni(startAni, loopAni, aniPos, aniZOrder) when either is set.
    const char* startAni = nullptr;
    const char* loopAni = nullptr;
    int aniPos = 2;
    int aniZOrder = 1;

    QMBuffConfig build(const QMBaseSkill& skill) const;

    static QMSkillBuffDesc prop(QMSkillNumber duration, std::vector<QMSkillBuffProp> props,
                                const char* loopAni = nullptr);
    static QMSkillBuffDesc slow(QMSkillNumber duration, QMSkillNumber rate);
    static QMSkillBuffDesc stun(QMSkillNumber duration, QMSkillNumber height);
    static QMSkillBuffDesc freeze(QMSkillNumber duration);
    static QMSkillBuffDesc knockBack(QMSkillNumber distance);
    static QMSkillBuffDesc dot(QMSkillBuffKind kind, QMSkillNumber duration, QMSkillDamage tick, QMSkillNumber ticks);

    // Every buff of a list, in order.
    static std::vector<QMBuffConfig> buildAll(const std::vector<QMSkillBuffDesc>& specs, const QMBaseSkill& skill);
};
