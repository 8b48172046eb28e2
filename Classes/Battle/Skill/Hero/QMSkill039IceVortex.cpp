/*
 * Configures a sub skill that lays a lasting debuff area; the factory entry creates it and init
 * passes the constant descriptor to initArea.
 */
#include "Classes/Battle/Skill/Hero/QMSkill039IceVortex.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// With sv(4) = 3 the 0.1 s interval makes about 30 ticks, which carry just the debuff because
// damage is none. The -1.0f given with sv(0) turns the MagicResist change into a loss.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40014,
                     .interval = true,
                     .duration = sv(4),
                     .every = k(0.1f),
                     .damage = QMSkillDamage::none(),
                     .place = QMSkillPlace::AiPoint,
                     .buffs = {QMSkillBuffDesc::prop(sv(1), {{StateBuffType::MagicResist, sv(0, -1.0f)}})}}}};

const QMSkillFactory kFactory(QMSkill039IceVortex::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill039IceVortex::create(owner); });
} // namespace

QMSkill039IceVortex* QMSkill039IceVortex::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill039IceVortex>(
        [owner](QMSkill039IceVortex* skill) { return skill->init(owner); });
}

bool QMSkill039IceVortex::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
