#pragma once
// Interval area 40012 at the point: 2 s, every 0.4 s, the damage split by 5.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill034BlackTornado : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90034;

    static QMSkill034BlackTornado* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
