/*
 * Sets up a skill marked Passive, relying on the base init for its row, values and script; it
 * fails when that fails.
 */
#include "Classes/Battle/Skill/QMPossiveSkill.h"

#include "Classes/Battle/Skill/SkillType.h"

QMPossiveSkill* QMPossiveSkill::create(int id, QMUnit* owner) {
    return engine::makeAutoreleased<QMPossiveSkill>([id, owner](QMPossiveSkill* skill) { return skill->init(id, owner); });
}

bool QMPossiveSkill::init(int id, QMUnit* owner) {
    if (!QMBaseSkill::init(id, owner)) return false;
    m_type = SkillType::Passive;
    return true;
}
