#pragma once
// A bullet 30027 at the small-skill enemy's body, or straight right without one.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill053RunningFire : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90053;

    static QMSkill053RunningFire* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
