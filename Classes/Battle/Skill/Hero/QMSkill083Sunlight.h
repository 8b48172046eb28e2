#pragma once
// Instant area 40029 of (sv2, sv3) at the AI point.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill083Sunlight : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90083;

    static QMSkill083Sunlight* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
