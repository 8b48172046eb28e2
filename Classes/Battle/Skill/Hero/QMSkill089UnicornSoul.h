#pragma once
// Instant area 40033 of (sv2, sv3) at the AI point.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill089UnicornSoul : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90089;

    static QMSkill089UnicornSoul* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
