/*
 * Strikes the ship once per firing, but lets heroes decide when. isActive gates the cast on where
 * heroes stand, while the inherited Fire places the area from the descriptor that init bound.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill010ShadowRaze.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Foundation/Tools/Constant.h"

namespace {
using namespace qmskill;

// Leaving out the interval, duration and repeat fields is what makes this a single strike.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40013,
                                                                     .width = k(Constant::SHIP_WIDTH),
                                                                     .height = k(Constant::SHIP_HEIGHT),
                                                                     .damage = QMSkillDamage::factorOf(sv(0)),
                                                                     .place = QMSkillPlace::ShipCentre,
                                                                     .targetType = UnitType::Ship}}};

const QMSkillFactory kFactory(QMEnemySkill010ShadowRaze::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill010ShadowRaze::create(owner); });
} // namespace

QMEnemySkill010ShadowRaze* QMEnemySkill010ShadowRaze::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill010ShadowRaze>(
        [owner](QMEnemySkill010ShadowRaze* skill) { return skill->init(owner); });
}

bool QMEnemySkill010ShadowRaze::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }

// The hero found here only permits the cast; the area is still aimed at the ship and no hero is a
// target of it. The readiness test comes first, so the slots are not searched during cooldown.
bool QMEnemySkill010ShadowRaze::isActive() { return m_ready && QMSkillUnits::attackableHeroInSlots({0, 1, 2}); }
