#pragma once
// A passive skill: never cast, no cooldown. Its script gets onBorn (and
// onSkillEnd / onAnimationEvent if anything calls them); the stat passives do
// their work once in onBorn.

#include "Classes/Battle/Skill/QMBaseSkill.h"

class QMPossiveSkill : public QMBaseSkill {
public:
    static QMPossiveSkill* create(int id, QMUnit* owner);

    using QMBaseSkill::init;
    bool init(int id, QMUnit* owner) override;
    void onCast() override {}
    void onDead() override {}
};
