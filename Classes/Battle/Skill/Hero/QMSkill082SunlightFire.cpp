/*
 * Sets up a main skill that burns an area in repeated steps without asking for a target, using the
 * shared area base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill082SunlightFire.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// 2.0 / 0.5 gives four steps at a quarter each, one full damage in all. FirePos needs no chosen
// point, hence the empty selection.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40028,
                     .interval = true,
                     .duration = k(2.0f),
                     .every = k(0.5f),
                     .damage = QMSkillDamage::of(QMDamageRule::XQuarter),
                     .place = QMSkillPlace::FirePos}},
    QMSkillSelection::none()};

const QMSkillFactory kFactory(QMSkill082SunlightFire::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill082SunlightFire::create(owner); });
} // namespace

QMSkill082SunlightFire* QMSkill082SunlightFire::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill082SunlightFire>(
        [owner](QMSkill082SunlightFire* skill) { return skill->init(owner); });
}

bool QMSkill082SunlightFire::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
