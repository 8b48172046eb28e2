/*
 * Sets up a support skill that raises its caster's Attack for a while, with the support base
 * applying the spec.
 */
#include "Classes/Battle/Skill/Hero/QMSkill069BladeDance.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// prop takes the time first, so sv1 is the duration and sv0, inside the list, the Attack amount.
const QMSupportSpec kSkill =
    QMSupportSpec{.receiver = QMSupportReceiver::Owner,
                  .buff = QMSkillBuffDesc::prop(sv(1), {{StateBuffType::Attack, sv(0)}}, "buff_9")};

const QMSkillFactory kFactory(QMSkill069BladeDance::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill069BladeDance::create(owner); });
} // namespace

QMSkill069BladeDance* QMSkill069BladeDance::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill069BladeDance>(
        [owner](QMSkill069BladeDance* skill) { return skill->init(owner); });
}

bool QMSkill069BladeDance::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }
