/*
 * Sets up a support skill that heals its own caster, with the support base carrying out the spec
 * that init passes.
 */
#include "Classes/Battle/Skill/Hero/QMSkill068SelfHeal.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// No buff is given, so the heal and its visual are the whole effect.
const QMSupportSpec kSkill = QMSupportSpec{.receiver = QMSupportReceiver::Owner, .heal = true, .healVisual = true};

const QMSkillFactory kFactory(QMSkill068SelfHeal::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill068SelfHeal::create(owner); });
} // namespace

QMSkill068SelfHeal* QMSkill068SelfHeal::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill068SelfHeal>([owner](QMSkill068SelfHeal* skill) { return skill->init(owner); });
}

bool QMSkill068SelfHeal::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }
