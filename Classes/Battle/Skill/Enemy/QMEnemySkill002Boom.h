#pragma once
// A suicide attack: ready from birth, cast once its AI has a target; every
// skeleton event of the cast hits the ship with Attack x sv0 (no crits), and
// when the animation ends the enemy is gone, counted as killed without a killer.

#include "Classes/Battle/Skill/QMBaseSkill.h"

class QMEnemySkill002Boom : public QMBaseSkill {
public:
    static constexpr int kId = 91002;

    static QMEnemySkill002Boom* create(QMUnit* owner);
    using QMBaseSkill::init;
    bool init(QMUnit* owner);
    bool isActive() override;
    void onCast() override;

private:
    void hitShip();
    void blowUp();
};
