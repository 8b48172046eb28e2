/*
 * Sets up a sub skill that fires one unlocked bullet at the AI point, with the shared bullet base
 * doing the launch.
 */
#include "Classes/Battle/Skill/Hero/QMSkill071IllusionOrb.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// No hitLimit is set here, so how many units the orb may strike is left to the descriptor's
// default.
const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{
    QMSkillBulletDesc{.bulletId = 30042, .shape = QMBulletShape::Unlock, .aim = QMBulletAim::AiPoint}};

const QMSkillFactory kFactory(QMSkill071IllusionOrb::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill071IllusionOrb::create(owner); });
} // namespace

QMSkill071IllusionOrb* QMSkill071IllusionOrb::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill071IllusionOrb>(
        [owner](QMSkill071IllusionOrb* skill) { return skill->init(owner); });
}

bool QMSkill071IllusionOrb::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
