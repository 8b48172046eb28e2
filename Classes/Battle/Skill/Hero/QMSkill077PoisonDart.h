#pragma once
// Two darts (bullet 30048), 1.5 degrees either side of the aim, that poison.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill077PoisonDart : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90077;

    static QMSkill077PoisonDart* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
