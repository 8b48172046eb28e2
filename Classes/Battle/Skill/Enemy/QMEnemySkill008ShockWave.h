#pragma once
// A homing bullet 30066 (scale 1.5) at the AI's target with the owner's plain Attack.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMEnemySkill008ShockWave : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 91008;

    static QMEnemySkill008ShockWave* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
