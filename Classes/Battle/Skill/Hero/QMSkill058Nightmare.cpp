/*
 * Configures a main skill that weakens enemies over a fixed area of the field; init passes
 * initArea a descriptor that needs no aiming.
 */
#include "Classes/Battle/Skill/Hero/QMSkill058Nightmare.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Width and height are constants here, so the skill values do not resize the area. Fixed reads its
// position from the fixed field, which is why the selection is none. The -1.0f turns sv(0) into a
// loss of Attack.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40021,
                     .width = k(1280.0f),
                     .height = k(720.0f),
                     .damage = QMSkillDamage::none(),
                     .place = QMSkillPlace::Fixed,
                     .fixed = engine::Vec2(640.0f, 200.0f),
                     .buffs = {QMSkillBuffDesc::prop(sv(1), {{StateBuffType::Attack, sv(0, -1.0f)}})}}},
    QMSkillSelection::none()};

const QMSkillFactory kFactory(QMSkill058Nightmare::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill058Nightmare::create(owner); });
} // namespace

QMSkill058Nightmare* QMSkill058Nightmare::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill058Nightmare>(
        [owner](QMSkill058Nightmare* skill) { return skill->init(owner); });
}

bool QMSkill058Nightmare::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
