/*
 * Gives its owner an Attack bonus through the stat passive base. init passes the one-entry stat
 * list on with the id and owner.
 */
#include "Classes/Battle/Skill/Hero/QMSkill036DarkCore.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// A list even for one stat, because initPassive takes several.
const std::vector<QMSkillBuffProp> kSkill = {{StateBuffType::Attack, sv(0)}};

const QMSkillFactory kFactory(QMSkill036DarkCore::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill036DarkCore::create(owner); });
} // namespace

QMSkill036DarkCore* QMSkill036DarkCore::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill036DarkCore>([owner](QMSkill036DarkCore* skill) { return skill->init(owner); });
}

bool QMSkill036DarkCore::init(QMUnit* owner) { return initPassive(kId, owner, kSkill); }
