/*
 * Describes a player-aimed area that strikes and freezes. The area base casts it from kSkill at
 * the chosen point, using the default selection for aiming.
 */
#include "Classes/Battle/Skill/Hero/QMSkill037AbsoluteZero.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// sv4 sets the freeze time; area size and damage keep their defaults.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40040, .place = QMSkillPlace::CastPoint, .buffs = {QMSkillBuffDesc::freeze(sv(4))}}},
    QMSkillSelection::area()};

const QMSkillFactory kFactory(QMSkill037AbsoluteZero::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill037AbsoluteZero::create(owner); });
} // namespace

QMSkill037AbsoluteZero* QMSkill037AbsoluteZero::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill037AbsoluteZero>(
        [owner](QMSkill037AbsoluteZero* skill) { return skill->init(owner); });
}

bool QMSkill037AbsoluteZero::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
