/*
 * Sets up a sub skill that fires a pair of poisoning darts through the shared bullet base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill077PoisonDart.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Each offset yields one dart: an aim of 30 degrees gives 28.5 and 31.5. hitLimit is 1, so a dart
// does not go on to further targets.
const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{QMSkillBulletDesc{
    .bulletId = 30048,
    .shape = QMBulletShape::Unlock,
    .aim = QMBulletAim::AiPoint,
    .hitLimit = 1,
    .angleOffsets = {-1.5f, 1.5f},
    .buffs = {QMSkillBuffDesc::dot(QMSkillBuffKind::Poison, sv(4), QMSkillDamage::tick(sv(2)), sv(3))}}};

const QMSkillFactory kFactory(QMSkill077PoisonDart::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill077PoisonDart::create(owner); });
} // namespace

QMSkill077PoisonDart* QMSkill077PoisonDart::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill077PoisonDart>(
        [owner](QMSkill077PoisonDart* skill) { return skill->init(owner); });
}

bool QMSkill077PoisonDart::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
