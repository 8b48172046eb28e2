/*
 * Configures a passive skill that raises dodge rate; the factory entry creates it and init hands
 * the property list to initPassive.
 */
#include "Classes/Battle/Skill/Hero/QMSkill060GhostBody.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Another stat would be one more pair in this list, with no change to init.
const std::vector<QMSkillBuffProp> kSkill = {{StateBuffType::DodgeRate, sv(0)}};

const QMSkillFactory kFactory(QMSkill060GhostBody::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill060GhostBody::create(owner); });
} // namespace

QMSkill060GhostBody* QMSkill060GhostBody::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill060GhostBody>([owner](QMSkill060GhostBody* skill) { return skill->init(owner); });
}

bool QMSkill060GhostBody::init(QMUnit* owner) { return initPassive(kId, owner, kSkill); }
