#pragma once
// A piercing bullet 30066 towards the AI point.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill023ShockWave : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90023;

    static QMSkill023ShockWave* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
