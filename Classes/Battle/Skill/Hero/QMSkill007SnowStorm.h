#pragma once
// Interval area 40002 of (sv2, sv3) at the point: 2 s, a hit every 0.4 s.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill007SnowStorm : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90007;

    static QMSkill007SnowStorm* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
