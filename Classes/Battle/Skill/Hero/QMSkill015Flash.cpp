/*
 * Raises the owner's DodgeRate through the stat passive family, which reads sv0 at birth.
 */
#include "Classes/Battle/Skill/Hero/QMSkill015Flash.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Must live as long as the skills, since the base keeps a pointer to this list.
const std::vector<QMSkillBuffProp> kSkill = {{StateBuffType::DodgeRate, sv(0)}};

const QMSkillFactory kFactory(QMSkill015Flash::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill015Flash::create(owner); });
} // namespace

QMSkill015Flash* QMSkill015Flash::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill015Flash>([owner](QMSkill015Flash* skill) { return skill->init(owner); });
}

bool QMSkill015Flash::init(QMUnit* owner) { return initPassive(kId, owner, kSkill); }
