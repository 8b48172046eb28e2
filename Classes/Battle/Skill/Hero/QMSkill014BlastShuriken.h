#pragma once
// Instant area 40042 of (sv2, sv3) at the AI point.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill014BlastShuriken : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90014;

    static QMSkill014BlastShuriken* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
