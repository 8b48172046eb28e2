#pragma once
// Three bullets 30043 fanned 3 degrees apart that slow and burst into instant area 40022 where they hit.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill059PhantomAttack : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90059;

    static QMSkill059PhantomAttack* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
