#pragma once
// Interval area 40017 at the point: 2 s, every 0.2 s, the damage split by 10.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill043UBW : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90043;

    static QMSkill043UBW* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
