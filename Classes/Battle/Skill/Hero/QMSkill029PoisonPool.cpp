/*
 * Describes a lasting pool that slows and poisons without dealing damage itself. The area base
 * places it from kSkill at the AI's point, and harm comes through the poison buff.
 */
#include "Classes/Battle/Skill/Hero/QMSkill029PoisonPool.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The pool works every 0.1 s, so sv4 = 5 means about 50 passes, and a unit walking in is caught
// quickly. Slow and poison share sv3 as their time, so they run out together.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40010,
                     .interval = true,
                     .width = sv(5),
                     .height = sv(6),
                     .duration = sv(4),
                     .every = k(0.1f),
                     .damage = QMSkillDamage::none(),
                     .place = QMSkillPlace::AiPoint,
                     .buffs = {QMSkillBuffDesc::slow(sv(3), sv(2)),
                               QMSkillBuffDesc::dot(QMSkillBuffKind::Poison, sv(3), QMSkillDamage::tick(sv(0)), sv(1))},
                     .prepared = true}}};

const QMSkillFactory kFactory(QMSkill029PoisonPool::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill029PoisonPool::create(owner); });
} // namespace

QMSkill029PoisonPool* QMSkill029PoisonPool::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill029PoisonPool>(
        [owner](QMSkill029PoisonPool* skill) { return skill->init(owner); });
}

bool QMSkill029PoisonPool::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
