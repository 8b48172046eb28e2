/*
 * Sets up a support skill from a constant spec: the receiver is the lowest living ally, and
 * healing and its visual are both switched on. Creation runs from the factory's lambda through
 * create and init to initSupport.
 */
#include "Classes/Battle/Skill/Hero/QMSkill090SummonLight.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

const QMSupportSpec kSkill = QMSupportSpec{.receiver = QMSupportReceiver::LowestAlive, .heal = true, .healVisual = true};

const QMSkillFactory kFactory(QMSkill090SummonLight::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill090SummonLight::create(owner); });
} // namespace

QMSkill090SummonLight* QMSkill090SummonLight::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill090SummonLight>([owner](QMSkill090SummonLight* skill) { return skill->init(owner); });
}

bool QMSkill090SummonLight::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }
