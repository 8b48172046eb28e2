/*
 * Lays a lasting damage area over the whole ship, described entirely by data. The factory creates
 * the skill, init hands the descriptor to initArea, and the inherited Fire places the one area
 * each time the skill fires.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill004PoisonBall.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Foundation/Tools/Constant.h"

namespace {
using namespace qmskill;

// The skill keeps a pointer to this descriptor, not a copy, so it must outlive every skill made
// from it; namespace scope ensures that. Because ShipCentre needs no aim, aimPoint returns a
// default point. No buffs are prepared, so a change of values rebuilds nothing.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40037,
                                                                     .interval = true,
                                                                     .width = k(Constant::SHIP_WIDTH),
                                                                     .height = k(Constant::SHIP_HEIGHT),
                                                                     .duration = sv(1),
                                                                     .every = sv(2),
                                                                     .damage = QMSkillDamage::factorOf(sv(0)),
                                                                     .place = QMSkillPlace::ShipCentre,
                                                                     .targetType = UnitType::Ship}}};

const QMSkillFactory kFactory(QMEnemySkill004PoisonBall::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill004PoisonBall::create(owner); });
} // namespace

QMEnemySkill004PoisonBall* QMEnemySkill004PoisonBall::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill004PoisonBall>(
        [owner](QMEnemySkill004PoisonBall* skill) { return skill->init(owner); });
}

bool QMEnemySkill004PoisonBall::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
