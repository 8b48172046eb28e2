#pragma once
// Instant area 40013 of (sv2, sv3) at the AI point.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill035ShadowRaze : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90035;

    static QMSkill035ShadowRaze* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
