#pragma once
// Interval area 40038 over the ship's side striking heroes, Attack x sv0.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMEnemySkill006LightingBall : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 91006;

    static QMEnemySkill006LightingBall* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
