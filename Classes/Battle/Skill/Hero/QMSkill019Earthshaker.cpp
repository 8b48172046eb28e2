/*
 * Describes a wide area strike around the owner that also stuns, aimed by direction. The area base
 * does the casting from kSkill; this code supplies the numbers and the factory entry.
 */
#include "Classes/Battle/Skill/Hero/QMSkill019Earthshaker.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Width is a constant through k, while height and stun time come from the skill's values, so
// levelling can change those two but not the width.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40006,
                     .width = k(1500.0f),
                     .height = sv(2),
                     .place = QMSkillPlace::OwnerPos,
                     .buffs = {QMSkillBuffDesc::stun(sv(3), k(100.0f))},
                     .prepared = true}},
    QMSkillSelection::direction(100.0f, 100.0f)};

const QMSkillFactory kFactory(QMSkill019Earthshaker::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill019Earthshaker::create(owner); });
} // namespace

QMSkill019Earthshaker* QMSkill019Earthshaker::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill019Earthshaker>(
        [owner](QMSkill019Earthshaker* skill) { return skill->init(owner); });
}

bool QMSkill019Earthshaker::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
