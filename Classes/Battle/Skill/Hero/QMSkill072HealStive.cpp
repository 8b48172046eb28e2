/*
 * Sets up a support skill that heals the living ally in most need, with the support base finding
 * the receiver.
 */
#include "Classes/Battle/Skill/Hero/QMSkill072HealStive.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The receiver is chosen by the spec, so changing who is healed needs no new code.
const QMSupportSpec kSkill = QMSupportSpec{.receiver = QMSupportReceiver::LowestAlive, .heal = true, .healVisual = true};

const QMSkillFactory kFactory(QMSkill072HealStive::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill072HealStive::create(owner); });
} // namespace

QMSkill072HealStive* QMSkill072HealStive::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill072HealStive>([owner](QMSkill072HealStive* skill) { return skill->init(owner); });
}

bool QMSkill072HealStive::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }
