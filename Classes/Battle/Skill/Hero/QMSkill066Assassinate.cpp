/*
 * Sets the shared jump-and-strike skill to pick the strongest target and ties it to its id.
 */
#include "Classes/Battle/Skill/Hero/QMSkill066Assassinate.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// std::nullopt stands where an area descriptor could go, so this strike places no area of its own.
const QMJumpStrikeSkill::Descriptor kSkill{QMJumpStrikeSkill::Pick::Strongest, std::nullopt};

const QMSkillFactory kFactory(QMSkill066Assassinate::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill066Assassinate::create(owner); });
} // namespace

QMSkill066Assassinate* QMSkill066Assassinate::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill066Assassinate>([owner](QMSkill066Assassinate* skill) { return skill->init(owner); });
}

bool QMSkill066Assassinate::init(QMUnit* owner) { return initStrike(kId, owner, kSkill); }
