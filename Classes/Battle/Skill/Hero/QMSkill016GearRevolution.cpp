/*
 * Turns a main skill cast into a timed invulnerable state on the ship. The factory entry builds
 * the skill by id, init sets up the base skill and drops target selection, and Fire acts on the
 * shared QMGameState.
 */
#include "Classes/Battle/Skill/Hero/QMSkill016GearRevolution.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseShip.h"

namespace {
const QMSkillFactory kFactory(QMSkill016GearRevolution::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill016GearRevolution::create(owner); });
} // namespace

QMSkill016GearRevolution* QMSkill016GearRevolution::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill016GearRevolution>(
        [owner](QMSkill016GearRevolution* skill) { return skill->init(owner); });
}

bool QMSkill016GearRevolution::init(QMUnit* owner) {
    if (!QMLuaMainSkill::init(kId, owner)) return false;
    // Passes the current selection size back unchanged, so just the mode is replaced; it must
    // follow the base init.
    setSelection(kSelectNone, getSelectionSize());
    return true;
}

void QMSkill016GearRevolution::Fire() {
    if (!QMSkillUnits::isPve()) return;
    // The ship pointer is tested as well, so a PvE battle without a ship is skipped.
    if (QMBaseShip* ship = QMGameState::getInstance()->ship.get()) ship->setWudiState(getSkillValue(0));
}
