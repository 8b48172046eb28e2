/*
 * Configures a sub skill that deals its damage in small portions over a standing area; creation
 * runs from the factory entry through create to init, which passes the descriptor to initArea.
 */
#include "Classes/Battle/Skill/Hero/QMSkill041AngleMark.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The split has to match the tick count: 5.0 / 0.5 = 10 ticks of a tenth each add up to one full
// hit. Changing the duration or the interval alone changes the total damage.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40016,
                                                                     .interval = true,
                                                                     .duration = k(5.0f),
                                                                     .every = k(0.5f),
                                                                     .damage = QMSkillDamage::split(10.0),
                                                                     .place = QMSkillPlace::AiPoint}}};

const QMSkillFactory kFactory(QMSkill041AngleMark::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill041AngleMark::create(owner); });
} // namespace

QMSkill041AngleMark* QMSkill041AngleMark::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill041AngleMark>(
        [owner](QMSkill041AngleMark* skill) { return skill->init(owner); });
}

bool QMSkill041AngleMark::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
