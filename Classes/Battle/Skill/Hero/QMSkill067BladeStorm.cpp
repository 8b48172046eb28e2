/*
 * Sets up a main skill whose interval area deals its damage in equal parts, with the shared area
 * base doing the timing.
 */
#include "Classes/Battle/Skill/Hero/QMSkill067BladeStorm.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// 2.0 / 0.2857143 gives seven steps, matching the Seventh rule; duration, step and damage share
// must change together or the total shifts.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40041,
                     .interval = true,
                     .duration = k(2.0f),
                     .every = k(0.2857143f),
                     .damage = QMSkillDamage::of(QMDamageRule::Seventh),
                     .place = QMSkillPlace::CastPoint}},
    QMSkillSelection::area()};

const QMSkillFactory kFactory(QMSkill067BladeStorm::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill067BladeStorm::create(owner); });
} // namespace

QMSkill067BladeStorm* QMSkill067BladeStorm::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill067BladeStorm>(
        [owner](QMSkill067BladeStorm* skill) { return skill->init(owner); });
}

bool QMSkill067BladeStorm::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
