#pragma once
// On its owner's death, sv0 enemies of id sv1 (sv2 x its maximum hit points,
// sv3 x its Attack) spring out around where it fell and move apart in 0.37 s.

#include "Classes/Battle/Skill/QMBaseSkill.h"

class QMEnemySkill001Split : public QMBaseSkill {
public:
    static constexpr int kId = 91001;

    static QMEnemySkill001Split* create(QMUnit* owner);
    using QMBaseSkill::init;
    bool init(QMUnit* owner);
    void onDead() override;
};
