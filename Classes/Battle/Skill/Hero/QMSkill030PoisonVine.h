#pragma once
// Interval area 40000 of (sv3, sv4) at the AI point for sv2 s, no damage, with a prepared vine.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill030PoisonVine : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90030;

    static QMSkill030PoisonVine* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
