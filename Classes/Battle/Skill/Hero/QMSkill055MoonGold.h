#pragma once
// Interval area 40019 at the point: 2 s, every 0.4 s, the damage split by 5 in float.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill055MoonGold : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90055;

    static QMSkill055MoonGold* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
