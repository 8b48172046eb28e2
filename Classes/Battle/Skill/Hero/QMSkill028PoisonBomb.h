#pragma once
// Instant area 40009 of (sv5, sv6) at the point, poisoning for sv4 s in int(sv3) ticks of int(Attack x sv2).

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill028PoisonBomb : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90028;

    static QMSkill028PoisonBomb* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
