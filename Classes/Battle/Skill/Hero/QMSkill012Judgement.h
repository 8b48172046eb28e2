#pragma once
// Instant area 40003 of (sv2, sv3) at the AI point.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill012Judgement : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90012;

    static QMSkill012Judgement* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
