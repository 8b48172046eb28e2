/*
 * Sets up a passive that raises one stat, with the shared stat passive base applying the list.
 */
#include "Classes/Battle/Skill/Hero/QMSkill078Blink.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Being a list, it can take further stats as extra entries while init stays unchanged.
const std::vector<QMSkillBuffProp> kSkill = {{StateBuffType::DodgeRate, sv(0)}};

const QMSkillFactory kFactory(QMSkill078Blink::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill078Blink::create(owner); });
} // namespace

QMSkill078Blink* QMSkill078Blink::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill078Blink>([owner](QMSkill078Blink* skill) { return skill->init(owner); });
}

bool QMSkill078Blink::init(QMUnit* owner) { return initPassive(kId, owner, kSkill); }
