/*
 * Describes a player-aimed area that hits repeatedly while it lasts. The area base runs it from
 * kSkill, with the default area selection for aiming.
 */
#include "Classes/Battle/Skill/Hero/QMSkill034BlackTornado.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Duration, step and split belong together: 2.0 / 0.4 = 5 hits, so a full damage of 500 lands as
// five hits of 100. Changing one of them alone changes the total damage.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40012,
                                                                      .interval = true,
                                                                      .duration = k(2.0f),
                                                                      .every = k(0.4f),
                                                                      .damage = QMSkillDamage::split(5.0),
                                                                      .place = QMSkillPlace::CastPoint}},
                                                     QMSkillSelection::area()};

const QMSkillFactory kFactory(QMSkill034BlackTornado::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill034BlackTornado::create(owner); });
} // namespace

QMSkill034BlackTornado* QMSkill034BlackTornado::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill034BlackTornado>(
        [owner](QMSkill034BlackTornado* skill) { return skill->init(owner); });
}

bool QMSkill034BlackTornado::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
