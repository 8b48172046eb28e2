#pragma once
// Instant area 40043 of (sv2, sv3) at the point.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill013ThousnadKills : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90013;

    static QMSkill013ThousnadKills* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
