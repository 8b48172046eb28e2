/*
 * Damages and freezes heroes across the whole screen in one strike. The class holds no logic of
 * its own: the factory creates it, init binds the descriptor, and the inherited Fire places the
 * area.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill013IceAge.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Foundation/Tools/Constant.h"

namespace {
using namespace qmskill;

// The freeze is not marked prepared, so initBuff stores an empty list for this area and Fire
// passes null in its place. That is why no rebuild flag is needed for sv(1), unlike a prepared
// buff. The object is kept by address and must outlive the skills.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40039,
                                                                     .width = k(Constant::WIN_WIDTH),
                                                                     .height = k(Constant::WIN_HEIGHT),
                                                                     .damage = QMSkillDamage::factorOf(sv(0)),
                                                                     .place = QMSkillPlace::ScreenCentre,
                                                                     .targetType = UnitType::Hero,
                                                                     .buffs = {QMSkillBuffDesc::freeze(sv(1))}}}};

const QMSkillFactory kFactory(QMEnemySkill013IceAge::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill013IceAge::create(owner); });
} // namespace

QMEnemySkill013IceAge* QMEnemySkill013IceAge::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill013IceAge>(
        [owner](QMEnemySkill013IceAge* skill) { return skill->init(owner); });
}

bool QMEnemySkill013IceAge::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
