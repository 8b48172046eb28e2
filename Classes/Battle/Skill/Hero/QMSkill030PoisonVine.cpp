/*
 * Describes a lasting area that binds units with a damaging vine buff. The area has no damage of
 * its own, so the hurt comes from the buff's ticks; init gives the descriptor to the area base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill030PoisonVine.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// sv2 is both the life of the area and the time of the vine, so changing it moves both. With sv2 =
// 3 the area makes about 30 passes, one every 0.1 s.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40000,
                     .interval = true,
                     .width = sv(3),
                     .height = sv(4),
                     .duration = sv(2),
                     .every = k(0.1f),
                     .damage = QMSkillDamage::none(),
                     .place = QMSkillPlace::AiPoint,
                     .buffs = {QMSkillBuffDesc::dot(QMSkillBuffKind::Vine, sv(2), QMSkillDamage::tick(sv(0)), sv(1))},
                     .prepared = true}}};

const QMSkillFactory kFactory(QMSkill030PoisonVine::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill030PoisonVine::create(owner); });
} // namespace

QMSkill030PoisonVine* QMSkill030PoisonVine::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill030PoisonVine>(
        [owner](QMSkill030PoisonVine* skill) { return skill->init(owner); });
}

bool QMSkill030PoisonVine::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
