#pragma once
// An aura: while its owner lives, every hero of the owner's side (the owner
// too) carries a never-ending property buff of the aura's id. Born: the buff
// is offered through EVENT_HALO_SKILL_START and each unit on the field takes a
// clone; dead: EVENT_HALO_SKILL_END takes them back. Units that enter later do
// not get it.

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
