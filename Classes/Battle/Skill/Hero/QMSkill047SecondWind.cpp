/*
 * Configures a support skill that only heals; the factory entry creates it and init passes the
 * constant spec to initSupport.
 */
#include "Classes/Battle/Skill/Hero/QMSkill047SecondWind.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// No buff is set, so the heal is the whole effect, and AllAlive leaves dead units out.
const QMSupportSpec kSkill = QMSupportSpec{.receiver = QMSupportReceiver::AllAlive, .heal = true};

const QMSkillFactory kFactory(QMSkill047SecondWind::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill047SecondWind::create(owner); });
} // namespace

QMSkill047SecondWind* QMSkill047SecondWind::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill047SecondWind>([owner](QMSkill047SecondWind* skill) { return skill->init(owner); });
}

bool QMSkill047SecondWind::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }
