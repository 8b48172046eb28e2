/*
 * Describes a player-aimed area that strikes and leaves poison behind. The descriptor pairs the
 * area with its selection, and the area base uses both after init.
 */
#include "Classes/Battle/Skill/Hero/QMSkill028PoisonBomb.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Area and selection both read sv5 and sv6, so the marked zone matches the one hit. With Attack
// 200, sv2 = 0.5 and sv3 = 5, the poison does five ticks of 100.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{
        .aoeId = 40009,
        .width = sv(5),
        .height = sv(6),
        .place = QMSkillPlace::CastPoint,
        .buffs = {QMSkillBuffDesc::dot(QMSkillBuffKind::Poison, sv(4), QMSkillDamage::tick(sv(2)), sv(3))}}},
    QMSkillSelection{QMLuaMainSkill::kSelectArea, sv(5), sv(6)}};

const QMSkillFactory kFactory(QMSkill028PoisonBomb::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill028PoisonBomb::create(owner); });
} // namespace

QMSkill028PoisonBomb* QMSkill028PoisonBomb::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill028PoisonBomb>(
        [owner](QMSkill028PoisonBomb* skill) { return skill->init(owner); });
}

bool QMSkill028PoisonBomb::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
