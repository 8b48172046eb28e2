/*
 * Holds a damage area over the ship for a fixed time. Only the strength comes from the skill's
 * values; the timing is part of the data here. init binds the descriptor through initArea and the
 * inherited Fire places the area.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill009BlackTornado.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Foundation/Tools/Constant.h"

namespace {
using namespace qmskill;

// Duration and interval are constants: 2 s holds five intervals of 0.4 s, and changing one alone
// changes how many fit. The skill's values reach the damage factor only. The descriptor is shared
// by pointer among all skills of this class, so it must live as long as they do.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40012,
                                                                     .interval = true,
                                                                     .width = k(Constant::SHIP_WIDTH),
                                                                     .height = k(Constant::SHIP_HEIGHT),
                                                                     .duration = k(2.0f),
                                                                     .every = k(0.4f),
                                                                     .damage = QMSkillDamage::factorOf(sv(0)),
                                                                     .place = QMSkillPlace::ShipCentre,
                                                                     .targetType = UnitType::Ship}}};

const QMSkillFactory kFactory(QMEnemySkill009BlackTornado::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill009BlackTornado::create(owner); });
} // namespace

QMEnemySkill009BlackTornado* QMEnemySkill009BlackTornado::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill009BlackTornado>(
        [owner](QMEnemySkill009BlackTornado* skill) { return skill->init(owner); });
}

bool QMEnemySkill009BlackTornado::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
