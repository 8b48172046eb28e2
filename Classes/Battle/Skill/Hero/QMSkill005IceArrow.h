#pragma once
// A homing arrow (bullet 30009) at the small-skill enemy that slows (sv3 s, rate sv2).

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill005IceArrow : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90005;

    static QMSkill005IceArrow* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
