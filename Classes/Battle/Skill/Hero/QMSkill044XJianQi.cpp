/*
 * Configures a sub skill that fires a single bullet with no buff; init gives initBullet the
 * constant descriptor and the id that the factory entry also uses.
 */
#include "Classes/Battle/Skill/Hero/QMSkill044XJianQi.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// With truncateAngle an aim of 37.8 degrees becomes 37, so the bullet can pass slightly beside the
// exact AI point.
const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{QMSkillBulletDesc{
    .bulletId = 30033, .shape = QMBulletShape::Unlock, .aim = QMBulletAim::AiPoint, .truncateAngle = true}};

const QMSkillFactory kFactory(QMSkill044XJianQi::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill044XJianQi::create(owner); });
} // namespace

QMSkill044XJianQi* QMSkill044XJianQi::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill044XJianQi>(
        [owner](QMSkill044XJianQi* skill) { return skill->init(owner); });
}

bool QMSkill044XJianQi::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
