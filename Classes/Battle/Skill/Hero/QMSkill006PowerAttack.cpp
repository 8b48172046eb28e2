/*
 * Raises the owner's Attack through the stat passive family, which reads sv0 at birth.
 */
#include "Classes/Battle/Skill/Hero/QMSkill006PowerAttack.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Kept at namespace scope because the base stores only its address and reads the list later, in
// onBorn.
const std::vector<QMSkillBuffProp> kSkill = {{StateBuffType::Attack, sv(0)}};

const QMSkillFactory kFactory(QMSkill006PowerAttack::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill006PowerAttack::create(owner); });
} // namespace

QMSkill006PowerAttack* QMSkill006PowerAttack::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill006PowerAttack>([owner](QMSkill006PowerAttack* skill) { return skill->init(owner); });
}

bool QMSkill006PowerAttack::init(QMUnit* owner) { return initPassive(kId, owner, kSkill); }
