#pragma once
// What a giver (a bullet on hit, an area effect on strike, a skill, an aura) wants a buff to
// do: a plain value record, copied wherever it goes. QMBuffManager::createBuff turns it into
// the buff object of its kind.
//
//   QMBuffConfig slow = QMBuffConfig::slowBuff(skillId, 2.0f, -0.4f);
//   unit->addBuff(QMBuffManager::getInstance()->createBuff(caster, slow));

#include <map>
#include <string>

#include "Classes/Battle/Buff/BuffType.h"
#include "Classes/Battle/Unit/QMAtkValue.h"
#include "Classes/Battle/Unit/StateBuffType.h"

struct QMBuffConfig {
    BuffType type = BuffType::Prop;
    // Identity of the buff, normally the giving skill's id.
    int id = 0;
    // Damage of one tick (Burn, Poison, Vine).
    QMAtkValue atkValue;
    // Ticks over the whole duration (Burn, Poison, Vine).
    int tickCount = 0;
    // Seconds; negative = until removed, 0 = ends at its first frame.
    float duration = 0.0f;
    // KnockBack: distance in points; Stun: jump height in points.
    float value = 0.0f;
    // Attribute changes while the buff runs, applied and undone in key order.
    std::map<StateBuffType, float> props;
    // Effect played once at the start, then loopAni looped (or loopAni at once).
    std::string startAni;
    std::string loopAni;
    // 1 = at the unit's head; any other value = body centre.
    int aniPos = 0;
    int aniZOrder = 0;

    static QMBuffConfig propBuff(int id, float duration);
    static QMBuffConfig slowBuff(int id, float duration, float rate);
    static QMBuffConfig knockBackBuff(int id, float distance);
    static QMBuffConfig freezeBuff(int id, float duration);
    static QMBuffConfig burnBuff(int id, float duration, const QMAtkValue& tick, int ticks);
    static QMBuffConfig posionBuff(int id, float duration, const QMAtkValue& tick, int ticks);
    static QMBuffConfig vineBuff(int id, float duration, const QMAtkValue& tick, int ticks);
    static QMBuffConfig stunBuff(int id, float duration, float height);

    // A key already present keeps its first rate.
    QMBuffConfig& addProp(StateBuffType key, float rate);
    QMBuffConfig& setAni(const std::string& start, const std::string& loop, int pos, int zOrder);
};
