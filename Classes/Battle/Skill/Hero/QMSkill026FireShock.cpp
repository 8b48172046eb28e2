/*
 * Describes the plainest area skill: one strike where the AI aims, with no buffs. Size and damage
 * are left to the descriptor's defaults, and init hands everything to the area base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill026FireShock.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40008, .place = QMSkillPlace::AiPoint}}};

const QMSkillFactory kFactory(QMSkill026FireShock::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill026FireShock::create(owner); });
} // namespace

QMSkill026FireShock* QMSkill026FireShock::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill026FireShock>(
        [owner](QMSkill026FireShock* skill) { return skill->init(owner); });
}

bool QMSkill026FireShock::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
