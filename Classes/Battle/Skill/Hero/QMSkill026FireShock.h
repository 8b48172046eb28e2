#pragma once
// Instant area 40008 of (sv2, sv3) at the AI point.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill026FireShock : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90026;

    static QMSkill026FireShock* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
