#pragma once
// Interval area 40037 over the ship for sv1 s, every sv2 s, Attack x sv0.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMEnemySkill004PoisonBall : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 91004;

    static QMEnemySkill004PoisonBall* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
