#pragma once
// An aura: a stat bonus that every hero of the owner's side carries while the owner lives.
// Born: raises EVENT_HALO_SKILL_START with a prototype buff that each such unit clones;
// dead: raises EVENT_HALO_SKILL_END, and every unit drops the buffs of this owner and id.

#include "Classes/Battle/Skill/QMBaseSkill.h"

class QMSkillHalo : public QMBaseSkill {
public:
    static QMSkillHalo* create(int id, QMUnit* owner);
    using QMBaseSkill::init;
    bool init(int id, QMUnit* owner) override;
    void onBorn() override;
    void onCast() override {}
    void onDead() override;
};
