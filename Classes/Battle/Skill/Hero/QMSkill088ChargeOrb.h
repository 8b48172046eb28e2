#pragma once
// An orb (bullet 30069) to the point that bursts into instant area 40032 of (sv2, sv3).

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill088ChargeOrb : public QMBulletSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90088;

    static QMSkill088ChargeOrb* create(QMUnit* owner);
    using QMBulletSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
