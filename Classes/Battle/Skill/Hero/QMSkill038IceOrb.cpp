/*
 * Configures a sub skill that fires one slowing bullet; the factory entry creates it by id, and
 * init hands the shared descriptor to initBullet.
 */
#include "Classes/Battle/Skill/Hero/QMSkill038IceOrb.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The slow takes its duration first and its rate second: sv(5) is the seconds, sv(4) the rate.
const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{
    QMSkillBulletDesc{.bulletId = 30032,
                      .shape = QMBulletShape::Unlock,
                      .aim = QMBulletAim::AiPoint,
                      .buffs = {QMSkillBuffDesc::slow(sv(5), sv(4))}}};

const QMSkillFactory kFactory(QMSkill038IceOrb::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill038IceOrb::create(owner); });
} // namespace

QMSkill038IceOrb* QMSkill038IceOrb::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill038IceOrb>([owner](QMSkill038IceOrb* skill) { return skill->init(owner); });
}

bool QMSkill038IceOrb::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
