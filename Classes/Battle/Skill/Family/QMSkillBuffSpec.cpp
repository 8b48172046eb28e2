/*
 * Builds buff configs from specs in two stages: a factory records which numbers a buff uses, and
 * build() evaluates them for a given skill. It handles each kind as QMSkillBuffDesc does but is a
 * separate type, so a change to one does not reach the other.
 */
#include "Classes/Battle/Skill/Family/QMSkillBuffSpec.h"

#include <utility>

QMBuffConfig QMSkillBuffSpec::build(const QMBaseSkill& skill) const {
    // The skill's id becomes the buff's id, so two specs built from one skill share it.
    const int id = skill.getId();
    const float d = duration.of(skill);
    switch (kind) {
    case QMSkillBuffKind::Slow:
        return QMBuffConfig::slowBuff(id, d, strength.of(skill));
    case QMSkillBuffKind::Stun:
        return QMBuffConfig::stunBuff(id, d, strength.of(skill));
    case QMSkillBuffKind::Freeze:
        return QMBuffConfig::freezeBuff(id, d);
    case QMSkillBuffKind::KnockBack:
        // Knock-back is the one kind that ignores the duration worked out above.
        return QMBuffConfig::knockBackBuff(id, strength.of(skill));
    case QMSkillBuffKind::Poison:
        // Poison, Burn and Vine differ only in the QMBuffConfig builder called; each gets a damage
        // record computed at this moment and a whole number of ticks.
        return QMBuffConfig::posionBuff(id, d, tick.record(skill), static_cast<int>(ticks.of(skill)));
    case QMSkillBuffKind::Burn:
        return QMBuffConfig::burnBuff(id, d, tick.record(skill), static_cast<int>(ticks.of(skill)));
    case QMSkillBuffKind::Vine:
        return QMBuffConfig::vineBuff(id, d, tick.record(skill), static_cast<int>(ticks.of(skill)));
    case QMSkillBuffKind::Prop:
        break;
    }
    QMBuffConfig config = QMBuffConfig::propBuff(id, d);
    // Without either animation setAni is not called at all, and the config keeps what propBuff
    // gave it.
    if (startAni != nullptr || loopAni != nullptr)
        config.setAni(startAni != nullptr ? startAni : "", loopAni != nullptr ? loopAni : "", aniPos, aniZOrder);
    // Rates are resolved one by one in list order; an empty list leaves a buff without added
    // properties.
    for (const QMSkillBuffProp& p : props) config.addProp(p.type, p.rate.of(skill));
    return config;
}

QMSkillBuffSpec QMSkillBuffSpec::prop(QMSkillNumber duration, std::vector<QMSkillBuffProp> props,
                                      const char* loopAni) {
    QMSkillBuffSpec spec;
    spec.kind = QMSkillBuffKind::Prop;
    spec.duration = duration;
    // The list was taken by value, so moving it avoids a second copy.
    spec.props = std::move(props);
    spec.loopAni = loopAni;
    return spec;
}

QMSkillBuffSpec QMSkillBuffSpec::slow(QMSkillNumber duration, QMSkillNumber rate) {
    QMSkillBuffSpec spec;
    spec.kind = QMSkillBuffKind::Slow;
    spec.duration = duration;
    spec.strength = rate;
    return spec;
}

QMSkillBuffSpec QMSkillBuffSpec::stun(QMSkillNumber duration, QMSkillNumber height) {
    QMSkillBuffSpec spec;
    spec.kind = QMSkillBuffKind::Stun;
    spec.duration = duration;
    // Strength means height here, but a rate for slow and a distance for knockBack.
    spec.strength = height;
    return spec;
}

QMSkillBuffSpec QMSkillBuffSpec::freeze(QMSkillNumber duration) {
    QMSkillBuffSpec spec;
    spec.kind = QMSkillBuffKind::Freeze;
    spec.duration = duration;
    return spec;
}

QMSkillBuffSpec QMSkillBuffSpec::knockBack(QMSkillNumber distance) {
    QMSkillBuffSpec spec;
    spec.kind = QMSkillBuffKind::KnockBack;
    spec.strength = distance;
    return spec;
}

// The kind is not checked: passing Slow, for example, would make build() ignore both tick fields.
QMSkillBuffSpec QMSkillBuffSpec::dot(QMSkillBuffKind kind, QMSkillNumber duration, QMSkillDamage tick,
                                     QMSkillNumber ticks) {
    QMSkillBuffSpec spec;
    spec.kind = kind;
    spec.duration = duration;
    spec.tick = tick;
    spec.ticks = ticks;
    return spec;
}

std::vector<QMBuffConfig> QMSkillBuffSpec::buildAll(const std::vector<QMSkillBuffSpec>& specs,
                                                    const QMBaseSkill& skill) {
    std::vector<QMBuffConfig> configs;
    configs.reserve(specs.size());
    // Each spec is evaluated against the same skill, giving one config per spec.
    for (const QMSkillBuffSpec& spec : specs) configs.push_back(spec.build(skill));
    return configs;
}
