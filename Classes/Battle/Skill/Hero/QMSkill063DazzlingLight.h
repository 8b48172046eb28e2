#pragma once
// Instant area 40024 at the AI point raising MagicResist by sv4 for sv5 s.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill063DazzlingLight : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90063;

    static QMSkill063DazzlingLight* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
