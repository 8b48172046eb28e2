/*
 * Configures a sub skill that shoots one bullet at a unit's body; init passes the constant
 * descriptor to initBullet under the same id as the factory entry.
 */
#include "Classes/Battle/Skill/Hero/QMSkill053RunningFire.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// An Unlock bullet would pierce, so hitLimit = 1 ends it at the first unit struck, which may be
// another enemy standing in the line. Without fireWithoutTarget the shot would depend on having a
// target.
const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{QMSkillBulletDesc{.bulletId = 30027,
                                                                        .shape = QMBulletShape::Unlock,
                                                                        .aim = QMBulletAim::TargetBody,
                                                                        .hitLimit = 1,
                                                                        .fireWithoutTarget = true}};

const QMSkillFactory kFactory(QMSkill053RunningFire::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill053RunningFire::create(owner); });
} // namespace

QMSkill053RunningFire* QMSkill053RunningFire::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill053RunningFire>(
        [owner](QMSkill053RunningFire* skill) { return skill->init(owner); });
}

bool QMSkill053RunningFire::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
