#pragma once
// Interval area 40010 of (sv5, sv6) at the AI point for sv4 s, no damage, with a prepared slow and poison.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill029PoisonPool : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90029;

    static QMSkill029PoisonPool* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
