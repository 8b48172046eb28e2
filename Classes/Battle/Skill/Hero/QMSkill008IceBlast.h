#pragma once
// Instant area 40001 of (sv4, sv5) at the AI point with a prepared slow (sv3 s, rate sv2).

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill008IceBlast : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90008;

    static QMSkill008IceBlast* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
