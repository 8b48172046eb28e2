/*
 * Covers the ship with a lasting area whose strikes are meant for the heroes on it. Creation goes
 * through the factory, init binds the shared descriptor, and the inherited Fire does the placing.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill006LightingBall.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Foundation/Tools/Constant.h"

namespace {
using namespace qmskill;

// The area takes its size and place from the ship, but targetType decides who is struck: Hero
// here, so the ship itself is not a target. With Attack 100 and sv0 of 0.5 the damage factor gives
// 50 for a strike, before anything the hit itself applies. initArea stores this object's address,
// so it must not become a local.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40038,
                                                                     .interval = true,
                                                                     .width = k(Constant::SHIP_WIDTH),
                                                                     .height = k(Constant::SHIP_HEIGHT),
                                                                     .duration = sv(1),
                                                                     .every = sv(2),
                                                                     .damage = QMSkillDamage::factorOf(sv(0)),
                                                                     .place = QMSkillPlace::ShipCentre,
                                                                     .targetType = UnitType::Hero}}};

const QMSkillFactory kFactory(QMEnemySkill006LightingBall::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill006LightingBall::create(owner); });
} // namespace

QMEnemySkill006LightingBall* QMEnemySkill006LightingBall::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill006LightingBall>(
        [owner](QMEnemySkill006LightingBall* skill) { return skill->init(owner); });
}

bool QMEnemySkill006LightingBall::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
