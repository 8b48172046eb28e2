/*
 * Heals the ship through the shared support skill and decides when a cast makes sense. The base
 * class asks isHaveTarget, which forwards to isCanFix here, while the healing itself is described
 * by kSkill.
 */
#include "Classes/Battle/Skill/Hero/QMSkill017ToughestFix.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"

namespace {
const QMSupportSpec kSkill{.receiver = QMSupportReceiver::Ship, .heal = true};

const QMSkillFactory kFactory(QMSkill017ToughestFix::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill017ToughestFix::create(owner); });
} // namespace

QMSkill017ToughestFix* QMSkill017ToughestFix::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill017ToughestFix>([owner](QMSkill017ToughestFix* skill) { return skill->init(owner); });
}

bool QMSkill017ToughestFix::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }

bool QMSkill017ToughestFix::isCanFix() const {
    if (!QMSkillUnits::isPve()) return false;
    QMUnit* ship = QMSkillUnits::shipUnit();
    if (ship == nullptr) return false;
    const QMUnitState* stats = ship->getState();
    // The maximum is cut to an int before comparing: with 1000.6 and 1000 HP left, 1000 < 1000 is
    // false and the ship counts as whole.
    return stats->getCurHp() < static_cast<int>(stats->GetValue(StateType::Hp));
}
