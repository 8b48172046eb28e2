/*
 * Describes an instant area cast by a sub skill, with the cast left to the area base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill014BlastShuriken.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// No selection is given, since applying one to a sub skill does nothing.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40042, .place = QMSkillPlace::AiPoint}}};

const QMSkillFactory kFactory(QMSkill014BlastShuriken::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill014BlastShuriken::create(owner); });
} // namespace

QMSkill014BlastShuriken* QMSkill014BlastShuriken::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill014BlastShuriken>(
        [owner](QMSkill014BlastShuriken* skill) { return skill->init(owner); });
}

bool QMSkill014BlastShuriken::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
