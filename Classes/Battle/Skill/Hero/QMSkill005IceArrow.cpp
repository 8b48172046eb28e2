/*
 * Describes a slowing arrow as data in kSkill and leaves the firing to the bullet base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill005IceArrow.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// slow takes the seconds first and the rate second, hence sv3 before sv2; swapping them would use
// the rate as a duration.
const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{
    QMSkillBulletDesc{.bulletId = 30009,
                      .shape = QMBulletShape::Lock,
                      .aim = QMBulletAim::SmallTarget,
                      .buffs = {QMSkillBuffDesc::slow(sv(3), sv(2))}}};

const QMSkillFactory kFactory(QMSkill005IceArrow::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill005IceArrow::create(owner); });
} // namespace

QMSkill005IceArrow* QMSkill005IceArrow::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill005IceArrow>(
        [owner](QMSkill005IceArrow* skill) { return skill->init(owner); });
}

bool QMSkill005IceArrow::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
