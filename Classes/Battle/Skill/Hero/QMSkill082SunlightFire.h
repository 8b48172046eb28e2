#pragma once
// Interval area 40028 at the fire position: 2 s, every 0.5 s, a quarter of the damage.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill082SunlightFire : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90082;

    static QMSkill082SunlightFire* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
