/*
 * Sets up a sub skill that places area 40031 at the AI point and slows with it. The slow's two
 * numbers come from the skill's own values through sv, so the descriptor itself holds no fixed
 * duration or rate.
 */
#include "Classes/Battle/Skill/Hero/QMSkill087ShadowTie.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40031, .place = QMSkillPlace::AiPoint, .buffs = {QMSkillBuffDesc::slow(sv(5), sv(4))}}}};

const QMSkillFactory kFactory(QMSkill087ShadowTie::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill087ShadowTie::create(owner); });
} // namespace

QMSkill087ShadowTie* QMSkill087ShadowTie::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill087ShadowTie>(
        [owner](QMSkill087ShadowTie* skill) { return skill->init(owner); });
}

bool QMSkill087ShadowTie::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
