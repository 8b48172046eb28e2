/*
 * Configures a sub skill that strikes once with an instant area; init passes the constant
 * descriptor to initArea.
 */
#include "Classes/Battle/Skill/Hero/QMSkill056MoonLight.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// No interval, duration or damage is set, so the area acts once with the default damage, and its
// size comes from the skill values.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40020, .place = QMSkillPlace::AiPoint}}};

const QMSkillFactory kFactory(QMSkill056MoonLight::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill056MoonLight::create(owner); });
} // namespace

QMSkill056MoonLight* QMSkill056MoonLight::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill056MoonLight>(
        [owner](QMSkill056MoonLight* skill) { return skill->init(owner); });
}

bool QMSkill056MoonLight::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
