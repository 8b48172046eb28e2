/*
 * Configures a passive skill that raises one stat; the property list goes from init to
 * initPassive, with no cast code here.
 */
#include "Classes/Battle/Skill/Hero/QMSkill045SwordWay.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The amount is the skill value sv(0), so it is not fixed in this list.
const std::vector<QMSkillBuffProp> kSkill = {{StateBuffType::Attack, sv(0)}};

const QMSkillFactory kFactory(QMSkill045SwordWay::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill045SwordWay::create(owner); });
} // namespace

QMSkill045SwordWay* QMSkill045SwordWay::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill045SwordWay>([owner](QMSkill045SwordWay* skill) { return skill->init(owner); });
}

bool QMSkill045SwordWay::init(QMUnit* owner) { return initPassive(kId, owner, kSkill); }
