#pragma once
// A piercing orb (bullet 30032) towards the AI point that slows (sv5 s, rate sv4).

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill038IceOrb : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90038;

    static QMSkill038IceOrb* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
