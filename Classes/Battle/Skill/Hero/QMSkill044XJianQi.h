#pragma once
// A piercing bullet 30033 towards the AI point, its angle cut to whole degrees.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill044XJianQi : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90044;

    static QMSkill044XJianQi* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
