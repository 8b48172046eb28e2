#pragma once
// Instant area 40000 of (sv2, sv3) just in front of the owner with a prepared
// stun; cast only while a living enemy of the battle's enemy list stands in
// that box.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill020Sweeping : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90020;

    static QMSkill020Sweeping* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
    bool isHaveTarget() override { return isCanSweeping(); }
    bool isCanSweeping();
};
