/*
 * Configures a support skill that strengthens its own caster; the factory entry creates it and
 * init passes the constant spec to initSupport.
 */
#include "Classes/Battle/Skill/Hero/QMSkill051PrinceGuardian.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Owner fixes the receiver, so no ally is picked. The duration sv(1) precedes the amount sv(0);
// swapping them would still compile but trade seconds for resistance.
const QMSupportSpec kSkill =
    QMSupportSpec{.receiver = QMSupportReceiver::Owner,
                  .buff = QMSkillBuffDesc::prop(sv(1), {{StateBuffType::MagicResist, sv(0)}}, "buff_6"),
                  .prepared = true};

const QMSkillFactory kFactory(QMSkill051PrinceGuardian::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill051PrinceGuardian::create(owner); });
} // namespace

QMSkill051PrinceGuardian* QMSkill051PrinceGuardian::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill051PrinceGuardian>(
        [owner](QMSkill051PrinceGuardian* skill) { return skill->init(owner); });
}

bool QMSkill051PrinceGuardian::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }
