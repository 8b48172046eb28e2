/*
 * Describes a magic-resist area as constant data and ties the skill's id to its creator; the
 * shared area base does the casting.
 */
#include "Classes/Battle/Skill/Hero/QMSkill063DazzlingLight.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The buff takes its time first and its amount second, so sv5 is the duration and sv4 the
// MagicResist.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40024,
                     .place = QMSkillPlace::AiPoint,
                     .buffs = {QMSkillBuffDesc::prop(sv(5), {{StateBuffType::MagicResist, sv(4)}})}}}};

const QMSkillFactory kFactory(QMSkill063DazzlingLight::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill063DazzlingLight::create(owner); });
} // namespace

QMSkill063DazzlingLight* QMSkill063DazzlingLight::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill063DazzlingLight>(
        [owner](QMSkill063DazzlingLight* skill) { return skill->init(owner); });
}

bool QMSkill063DazzlingLight::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
