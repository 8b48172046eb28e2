/*
 * Sets up a main skill that keeps an area at the chosen point and spreads its damage over many
 * small hits, using the shared area base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill085PowerOfCharm.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// 5.0 / 0.5 gives ten steps, and split(10.0) cuts the damage to match; changing the time or the
// step means changing the split as well.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40030,
                                                                      .interval = true,
                                                                      .duration = k(5.0f),
                                                                      .every = k(0.5f),
                                                                      .damage = QMSkillDamage::split(10.0),
                                                                      .place = QMSkillPlace::CastPoint}},
                                                     QMSkillSelection::area()};

// Nothing reads this object by name; its constructor is what links kId to the creator.
const QMSkillFactory kFactory(QMSkill085PowerOfCharm::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill085PowerOfCharm::create(owner); });
} // namespace

QMSkill085PowerOfCharm* QMSkill085PowerOfCharm::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill085PowerOfCharm>(
        [owner](QMSkill085PowerOfCharm* skill) { return skill->init(owner); });
}

bool QMSkill085PowerOfCharm::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
