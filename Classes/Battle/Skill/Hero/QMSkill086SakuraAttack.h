#pragma once
// A bullet 30052 towards the small-skill enemy's position.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill086SakuraAttack : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90086;

    static QMSkill086SakuraAttack* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
