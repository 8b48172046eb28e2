/*
 * Configures a sub skill that fires a small fan of bullets, each with a slow and an explosion;
 * init passes all of it to initBullet in one descriptor.
 */
#include "Classes/Battle/Skill/Hero/QMSkill059PhantomAttack.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The offsets are added to the aimed angle: an aim of 40 degrees gives 37, 40 and 43. The list
// length sets the number of bullets, and hitLimit = 1 ends each at its first hit.
const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{
    QMSkillBulletDesc{.bulletId = 30043,
                      .shape = QMBulletShape::Unlock,
                      .aim = QMBulletAim::AiPoint,
                      .hitLimit = 1,
                      .angleOffsets = {-3.0f, 0.0f, 3.0f},
                      .buffs = {QMSkillBuffDesc::slow(sv(5), sv(4))},
                      .onHitArea = QMSkillAreaDesc{.aoeId = 40022, .place = QMSkillPlace::AiPoint}}};

const QMSkillFactory kFactory(QMSkill059PhantomAttack::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill059PhantomAttack::create(owner); });
} // namespace

QMSkill059PhantomAttack* QMSkill059PhantomAttack::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill059PhantomAttack>(
        [owner](QMSkill059PhantomAttack* skill) { return skill->init(owner); });
}

bool QMSkill059PhantomAttack::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
