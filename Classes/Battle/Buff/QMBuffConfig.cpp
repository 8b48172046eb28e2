/*
 * Fills in buff records, one factory for each use. Every factory starts from base, the ticking
 * ones through damageOverTime, and adds the animation, value or attribute rate its kind needs. The
 * result is a plain value that the caller may extend with addProp and setAni, which return the
 * record for chaining.
 */
#include "Classes/Battle/Buff/QMBuffConfig.h"

namespace {
QMBuffConfig base(BuffType type, int id, float duration) {
    QMBuffConfig config;
    config.type = type;
    config.id = id;
    config.duration = duration;
    return config;
}

QMBuffConfig damageOverTime(BuffType type, int id, float duration, const QMAtkValue& tick, int ticks) {
    QMBuffConfig config = base(type, id, duration);
    config.atkValue = tick;
    config.tickCount = ticks;
    return config;
}
} // namespace

// Carries no attribute yet; the caller adds them with addProp.
QMBuffConfig QMBuffConfig::propBuff(int id, float duration) { return base(BuffType::Prop, id, duration); }

// The rate is stored as given, so slowing takes a negative number such as -0.4.
QMBuffConfig QMBuffConfig::slowBuff(int id, float duration, float rate) {
    QMBuffConfig config = base(BuffType::Slow, id, duration);
    config.setAni("", "buff_15", 3, -1);
    config.addProp(StateBuffType::MoveSpeed, rate);
    return config;
}

QMBuffConfig QMBuffConfig::knockBackBuff(int id, float distance) {
    // The zero duration is not what ends a push: the knock-back's own update ends it after its
    // push time.
    QMBuffConfig config = base(BuffType::KnockBack, id, 0.0f);
    config.value = distance;
    // The push moves the unit; its own walking is held meanwhile.
    config.addProp(StateBuffType::MoveSpeed, -1.0f);
    return config;
}

// No attribute is set, because the stop comes from the freeze buff's start and end.
QMBuffConfig QMBuffConfig::freezeBuff(int id, float duration) {
    QMBuffConfig config = base(BuffType::Freeze, id, duration);
    config.setAni("buff_2", "", 3, 1);
    return config;
}

// tick is the damage of one tick, not the total: 3 s with 6 ticks asks for the full amount every
// 0.5 s.
QMBuffConfig QMBuffConfig::burnBuff(int id, float duration, const QMAtkValue& tick, int ticks) {
    QMBuffConfig config = damageOverTime(BuffType::Burn, id, duration, tick, ticks);
    config.setAni("", "buff_5", 2, 1);
    return config;
}

QMBuffConfig QMBuffConfig::posionBuff(int id, float duration, const QMAtkValue& tick, int ticks) {
    QMBuffConfig config = damageOverTime(BuffType::Poison, id, duration, tick, ticks);
    config.setAni("", "buff_3", 2, 1);
    return config;
}

QMBuffConfig QMBuffConfig::vineBuff(int id, float duration, const QMAtkValue& tick, int ticks) {
    QMBuffConfig config = damageOverTime(BuffType::Vine, id, duration, tick, ticks);
    config.setAni("", "aoe_10", 3, 1);
    return config;
}

// The jump height travels in value; 0 gives a stun without a jump.
QMBuffConfig QMBuffConfig::stunBuff(int id, float duration, float height) {
    QMBuffConfig config = base(BuffType::Stun, id, duration);
    config.value = height;
    config.setAni("", "buff_4", 1, 1);
    return config;
}

// emplace does not overwrite, so adding MoveSpeed to a record from slowBuff changes nothing.
QMBuffConfig& QMBuffConfig::addProp(StateBuffType key, float rate) {
    props.emplace(key, rate);
    return *this;
}

// Replaces all four settings at once; an empty start name makes the loop play immediately.
QMBuffConfig& QMBuffConfig::setAni(const std::string& start, const std::string& loop, int pos, int zOrder) {
    startAni = start;
    loopAni = loop;
    aniPos = pos;
    aniZOrder = zOrder;
    return *this;
}
