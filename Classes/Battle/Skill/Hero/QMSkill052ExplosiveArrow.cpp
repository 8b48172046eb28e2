/*
 * Configures a main skill that sends a bullet to a chosen point and explodes there; bullet,
 * explosion and selection share one descriptor, which init gives to initBullet.
 */
#include "Classes/Battle/Skill/Hero/QMSkill052ExplosiveArrow.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The area selection supplies the point that CastPoint flies to. Units on the way are not hit
// because of NoHit; the effect waits for onDeadArea.
const QMBulletSkill<QMLuaMainSkill>::Descriptor kSkill{
    QMSkillBulletDesc{.bulletId = 30028,
                      .shape = QMBulletShape::NoHit,
                      .aim = QMBulletAim::CastPoint,
                      .onDeadArea = QMSkillAreaDesc{.aoeId = 40035, .place = QMSkillPlace::AiPoint}},
    QMSkillSelection::area()};

const QMSkillFactory kFactory(QMSkill052ExplosiveArrow::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill052ExplosiveArrow::create(owner); });
} // namespace

QMSkill052ExplosiveArrow* QMSkill052ExplosiveArrow::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill052ExplosiveArrow>(
        [owner](QMSkill052ExplosiveArrow* skill) { return skill->init(owner); });
}

bool QMSkill052ExplosiveArrow::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
