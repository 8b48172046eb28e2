/*
 * Describes an area skill that weakens defences instead of hurting. The descriptor holds the whole
 * behaviour; init hands it to the area base together with the id and owner.
 */
#include "Classes/Battle/Skill/Hero/QMSkill018ExactComputation.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The second argument of sv scales the value, so sv0 = 30 gives -30 on both stats. Damage is
// switched off explicitly, since a descriptor that leaves it out strikes with the default damage.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40005,
                     .damage = QMSkillDamage::none(),
                     .place = QMSkillPlace::AiPoint,
                     .buffs = {QMSkillBuffDesc::prop(
                         sv(1), {{StateBuffType::Armor, sv(0, -1.0f)}, {StateBuffType::MagicResist, sv(0, -1.0f)}})},
                     .prepared = true}}};

const QMSkillFactory kFactory(QMSkill018ExactComputation::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill018ExactComputation::create(owner); });
} // namespace

QMSkill018ExactComputation* QMSkill018ExactComputation::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill018ExactComputation>(
        [owner](QMSkill018ExactComputation* skill) { return skill->init(owner); });
}

bool QMSkill018ExactComputation::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
