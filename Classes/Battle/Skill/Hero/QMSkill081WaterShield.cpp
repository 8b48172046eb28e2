/*
 * Sets up a support skill that raises its caster's MagicResist for a while, with the support base
 * applying the spec.
 */
#include "Classes/Battle/Skill/Hero/QMSkill081WaterShield.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// sv1 is the duration and sv0 the amount; swapping them would still compile, as both are plain
// value references.
const QMSupportSpec kSkill =
    QMSupportSpec{.receiver = QMSupportReceiver::Owner,
                  .buff = QMSkillBuffDesc::prop(sv(1), {{StateBuffType::MagicResist, sv(0)}}, "buff_14")};

const QMSkillFactory kFactory(QMSkill081WaterShield::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill081WaterShield::create(owner); });
} // namespace

QMSkill081WaterShield* QMSkill081WaterShield::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill081WaterShield>(
        [owner](QMSkill081WaterShield* skill) { return skill->init(owner); });
}

bool QMSkill081WaterShield::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }
