/*
 * Configures a passive skill that raises critical rate; init hands the one-entry property list to
 * initPassive.
 */
#include "Classes/Battle/Skill/Hero/QMSkill054EagleEye.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// This list is constant and shared by the skill objects, so nothing belonging to a single unit may
// be kept in it.
const std::vector<QMSkillBuffProp> kSkill = {{StateBuffType::CritRate, sv(0)}};

const QMSkillFactory kFactory(QMSkill054EagleEye::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill054EagleEye::create(owner); });
} // namespace

QMSkill054EagleEye* QMSkill054EagleEye::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill054EagleEye>([owner](QMSkill054EagleEye* skill) { return skill->init(owner); });
}

bool QMSkill054EagleEye::init(QMUnit* owner) { return initPassive(kId, owner, kSkill); }
