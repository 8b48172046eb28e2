/*
 * Describes a single-target heal as data in kSkill; the support family picks the ally and heals
 * it.
 */
#include "Classes/Battle/Skill/Hero/QMSkill011HolyLight.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// With no buff set, fireSupport only heals, showing the flash before the recovery.
const QMSupportSpec kSkill = QMSupportSpec{.receiver = QMSupportReceiver::LowestAttackable, .heal = true, .healVisual = true};

const QMSkillFactory kFactory(QMSkill011HolyLight::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill011HolyLight::create(owner); });
} // namespace

QMSkill011HolyLight* QMSkill011HolyLight::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill011HolyLight>([owner](QMSkill011HolyLight* skill) { return skill->init(owner); });
}

bool QMSkill011HolyLight::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }
