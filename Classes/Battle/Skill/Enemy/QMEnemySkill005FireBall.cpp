/*
 * Sends out a long, low damage band that hurts the ship over time. The class adds only its data:
 * init binds the descriptor through initArea, and the inherited Fire resolves the position and
 * places the area.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill005FireBall.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The size is constant while damage, duration and interval come from the skill's values, so tuning
// those never changes the band's reach. FirePos is resolved anew in each Fire, and the AI point
// plays no part in it. Shared by all skills of this class through a pointer, so it has to stay
// alive and unchanged.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40036,
                                                                     .interval = true,
                                                                     .width = k(1500.0f),
                                                                     .height = k(90.0f),
                                                                     .duration = sv(1),
                                                                     .every = sv(2),
                                                                     .damage = QMSkillDamage::factorOf(sv(0)),
                                                                     .place = QMSkillPlace::FirePos,
                                                                     .targetType = UnitType::Ship}}};

const QMSkillFactory kFactory(QMEnemySkill005FireBall::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill005FireBall::create(owner); });
} // namespace

QMEnemySkill005FireBall* QMEnemySkill005FireBall::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill005FireBall>(
        [owner](QMEnemySkill005FireBall* skill) { return skill->init(owner); });
}

bool QMEnemySkill005FireBall::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
