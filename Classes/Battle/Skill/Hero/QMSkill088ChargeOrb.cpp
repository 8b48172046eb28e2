/*
 * Sets up a main skill as two linked stages: bullet 30069 flies to the cast point without hitting,
 * and area 40032 hangs on the bullet's death rather than on the cast. The descriptor's second part
 * makes the player aim it as an area.
 */
#include "Classes/Battle/Skill/Hero/QMSkill088ChargeOrb.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

const QMBulletSkill<QMLuaMainSkill>::Descriptor kSkill{
    QMSkillBulletDesc{.bulletId = 30069,
                      .shape = QMBulletShape::NoHit,
                      .aim = QMBulletAim::CastPoint,
                      .onDeadArea = QMSkillAreaDesc{.aoeId = 40032, .place = QMSkillPlace::AiPoint}},
    QMSkillSelection::area()};

const QMSkillFactory kFactory(QMSkill088ChargeOrb::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill088ChargeOrb::create(owner); });
} // namespace

QMSkill088ChargeOrb* QMSkill088ChargeOrb::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill088ChargeOrb>(
        [owner](QMSkill088ChargeOrb* skill) { return skill->init(owner); });
}

bool QMSkill088ChargeOrb::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
