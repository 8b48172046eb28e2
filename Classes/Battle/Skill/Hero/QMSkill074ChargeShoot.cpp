/*
 * Sets up a sub skill whose homing bullet sets off an area on impact, all described as data for
 * the shared bullet base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill074ChargeShoot.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The bullet and its burst have separate ids, 30045 and 40026, and the nested descriptor is what
// links the second to the first.
const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{
    QMSkillBulletDesc{.bulletId = 30045,
                      .shape = QMBulletShape::Lock,
                      .aim = QMBulletAim::SmallTarget,
                      .onHitArea = QMSkillAreaDesc{.aoeId = 40026, .place = QMSkillPlace::AiPoint}}};

const QMSkillFactory kFactory(QMSkill074ChargeShoot::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill074ChargeShoot::create(owner); });
} // namespace

QMSkill074ChargeShoot* QMSkill074ChargeShoot::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill074ChargeShoot>(
        [owner](QMSkill074ChargeShoot* skill) { return skill->init(owner); });
}

bool QMSkill074ChargeShoot::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
