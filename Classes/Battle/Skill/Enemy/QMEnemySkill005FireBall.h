#pragma once
// Interval area 40036 of (1500, 90) from the fire position at the ship, Attack x sv0.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMEnemySkill005FireBall : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 91005;

    static QMEnemySkill005FireBall* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
