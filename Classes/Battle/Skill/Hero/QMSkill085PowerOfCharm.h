#pragma once
// Interval area 40030 at the point: 5 s, every 0.5 s, the damage split by 10.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill085PowerOfCharm : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90085;

    static QMSkill085PowerOfCharm* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
