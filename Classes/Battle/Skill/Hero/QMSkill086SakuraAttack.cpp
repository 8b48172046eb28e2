/*
 * Sets up a sub skill whose cast sends bullet 30052 at the target's position, with a hit limit of
 * 1. The file-level factory object pairs kId with create, and init hands the constant descriptor
 * to initBullet.
 */
#include "Classes/Battle/Skill/Hero/QMSkill086SakuraAttack.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{QMSkillBulletDesc{
    .bulletId = 30052, .shape = QMBulletShape::Unlock, .aim = QMBulletAim::TargetPosition, .hitLimit = 1}};

const QMSkillFactory kFactory(QMSkill086SakuraAttack::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill086SakuraAttack::create(owner); });
} // namespace

QMSkill086SakuraAttack* QMSkill086SakuraAttack::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill086SakuraAttack>(
        [owner](QMSkill086SakuraAttack* skill) { return skill->init(owner); });
}

bool QMSkill086SakuraAttack::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
