#pragma once
// The stat passive family: when the owner is born, each listed attribute of its
// stat block rises for the whole battle by the skill's value at that moment
// (QMUnitState::AddBuffSkills). A later level change adds nothing.

#include "Classes/Battle/Skill/Family/QMSkillBuffDesc.h"
#include "Classes/Battle/Skill/QMPossiveSkill.h"

#include <vector>

class QMStatPassiveSkill : public QMPossiveSkill {
public:
    void onBorn() override;

protected:
    bool initPassive(int id, QMUnit* owner, const std::vector<QMSkillBuffProp>& props);

    const std::vector<QMSkillBuffProp>* props_ = nullptr;
};
