/*
 * Turns buff descriptions into buff configs. The static factories fill only the fields their kind
 * needs, and build() later resolves those numbers against a skill, so one description can serve
 * many skills and give different values each time.
 */
#include "Classes/Battle/Skill/Family/QMSkillBuffDesc.h"

#include <utility>

QMBuffConfig QMSkillBuffDesc::build(const QMBaseSkill& skill) const {
    const int id = skill.getId();
    // Resolved for every kind, although KnockBack does not pass it on.
    const float d = duration.of(skill);
    switch (kind) {
        case QMSkillBuffKind::Slow: return QMBuffConfig::slowBuff(id, d, strength.of(skill));
        case QMSkillBuffKind::Stun: return QMBuffConfig::stunBuff(id, d, strength.of(skill));
        case QMSkillBuffKind::Freeze: return QMBuffConfig::freezeBuff(id, d);
        case QMSkillBuffKind::KnockBack: return QMBuffConfig::knockBackBuff(id, strength.of(skill));
        case QMSkillBuffKind::Poison:
            // The tick record is taken now, from the owner's attack at build time. The cast drops
            // any fraction of the tick count, so 3.9 would give 3.
            return QMBuffConfig::posionBuff(id, d, tick.record(skill), static_cast<int>(ticks.of(skill)));
        case QMSkillBuffKind::Burn:
            return QMBuffConfig::burnBuff(id, d, tick.record(skill), static_cast<int>(ticks.of(skill)));
        case QMSkillBuffKind::Vine:
            return QMBuffConfig::vineBuff(id, d, tick.record(skill), static_cast<int>(ticks.of(skill)));
        // Leaves the switch for the property code below; the other kinds have returned by then.
        case QMSkillBuffKind::Prop: break;
    }
    QMBuffConfig config = QMBuffConfig::propBuff(id, d);
    // With just one animation set, the other is passed as an empty string, so setAni gets no null
    // pointer.
    if (startAni != nullptr || loopAni != nullptr)
        config.setAni(startAni != nullptr ? startAni : "", loopAni != nullptr ? loopAni : "", aniPos, aniZOrder);
    for (const QMSkillBuffProp& p : props) config.addProp(p.type, p.rate.of(skill));
    return config;
}

QMSkillBuffDesc QMSkillBuffDesc::prop(QMSkillNumber duration, std::vector<QMSkillBuffProp> props, const char* loopAni) {
    QMSkillBuffDesc spec;
    spec.kind = QMSkillBuffKind::Prop;
    spec.duration = duration;
    spec.props = std::move(props);
    // The pointer is stored without copying the text, so it must stay valid as long as the
    // description; a string literal does.
    spec.loopAni = loopAni;
    return spec;
}

QMSkillBuffDesc QMSkillBuffDesc::slow(QMSkillNumber duration, QMSkillNumber rate) {
    QMSkillBuffDesc spec;
    spec.kind = QMSkillBuffKind::Slow;
    spec.duration = duration;
    spec.strength = rate;
    return spec;
}

QMSkillBuffDesc QMSkillBuffDesc::stun(QMSkillNumber duration, QMSkillNumber height) {
    QMSkillBuffDesc spec;
    spec.kind = QMSkillBuffKind::Stun;
    spec.duration = duration;
    // The height travels in strength, which build() hands to stunBuff.
    spec.strength = height;
    return spec;
}

QMSkillBuffDesc QMSkillBuffDesc::freeze(QMSkillNumber duration) {
    QMSkillBuffDesc spec;
    spec.kind = QMSkillBuffKind::Freeze;
    spec.duration = duration;
    return spec;
}

QMSkillBuffDesc QMSkillBuffDesc::knockBack(QMSkillNumber distance) {
    QMSkillBuffDesc spec;
    spec.kind = QMSkillBuffKind::KnockBack;
    // Duration keeps its default, as knockBackBuff takes none.
    spec.strength = distance;
    return spec;
}

// The kind should be Poison, Burn or Vine, since build() reads tick and ticks for no other.
QMSkillBuffDesc QMSkillBuffDesc::dot(QMSkillBuffKind kind, QMSkillNumber duration, QMSkillDamage tick,
                                     QMSkillNumber ticks) {
    QMSkillBuffDesc spec;
    spec.kind = kind;
    spec.duration = duration;
    spec.tick = tick;
    spec.ticks = ticks;
    return spec;
}

std::vector<QMBuffConfig> QMSkillBuffDesc::buildAll(const std::vector<QMSkillBuffDesc>& specs,
                                                    const QMBaseSkill& skill) {
    std::vector<QMBuffConfig> configs;
    configs.reserve(specs.size());
    // Order is kept and equal entries are not merged; an empty list gives an empty result.
    for (const QMSkillBuffDesc& spec : specs) configs.push_back(spec.build(skill));
    return configs;
}
