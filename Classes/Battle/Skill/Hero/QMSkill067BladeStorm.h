#pragma once
// Interval area 40041 at the point: 2 s, seven hits, each a seventh of the damage.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill067BladeStorm : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90067;

    static QMSkill067BladeStorm* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
