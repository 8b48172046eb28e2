#pragma once
// A piercing orb (bullet 30042) towards the AI point.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill071IllusionOrb : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90071;

    static QMSkill071IllusionOrb* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
