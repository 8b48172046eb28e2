/*
 * Configures a sub skill whose damage comes from an explosion, not from the flying bullet; init
 * passes the descriptor with both parts to initBullet.
 */
#include "Classes/Battle/Skill/Hero/QMSkill050ExplodingDoll.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// NoHit keeps the bullet from striking units on its way, so the area in onDeadArea, placed when
// the bullet ends, is what reaches the enemies.
const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{
    QMSkillBulletDesc{.bulletId = 30025,
                      .shape = QMBulletShape::NoHit,
                      .aim = QMBulletAim::AiPoint,
                      .onDeadArea = QMSkillAreaDesc{.aoeId = 40004, .place = QMSkillPlace::AiPoint}}};

const QMSkillFactory kFactory(QMSkill050ExplodingDoll::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill050ExplodingDoll::create(owner); });
} // namespace

QMSkill050ExplodingDoll* QMSkill050ExplodingDoll::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill050ExplodingDoll>(
        [owner](QMSkill050ExplodingDoll* skill) { return skill->init(owner); });
}

bool QMSkill050ExplodingDoll::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
