#pragma once
// A homing bullet 30045 at the small-skill enemy that bursts into instant area 40026 where it hits.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill074ChargeShoot : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90074;

    static QMSkill074ChargeShoot* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
