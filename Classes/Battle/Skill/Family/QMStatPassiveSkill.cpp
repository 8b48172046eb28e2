/*
 * Remembers a list of attributes at init and applies it when the owner is born.
 */
#include "Classes/Battle/Skill/Family/QMStatPassiveSkill.h"

#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"

bool QMStatPassiveSkill::initPassive(int id, QMUnit* owner, const std::vector<QMSkillBuffProp>& props) {
    if (!QMPossiveSkill::init(id, owner)) return false;
    // Only the address is kept, so the list must outlive the skill.
    props_ = &props;
    return true;
}

void QMStatPassiveSkill::onBorn() {
    QMPossiveSkill::onBorn();
    QMUnitState* stats = getOwner()->getState();
    for (const QMSkillBuffProp& prop : *props_) stats->AddBuffSkills(prop.type, prop.rate.of(*this));
}
