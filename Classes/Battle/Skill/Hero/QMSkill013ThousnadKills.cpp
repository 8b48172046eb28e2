/*
 * Describes an instant area cast by a main skill, with the cast left to the area base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill013ThousnadKills.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The second member sets up the aiming help, sv2 by sv3, which a main skill reads during its init.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40043, .place = QMSkillPlace::CastPoint}}, QMSkillSelection::area()};

const QMSkillFactory kFactory(QMSkill013ThousnadKills::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill013ThousnadKills::create(owner); });
} // namespace

QMSkill013ThousnadKills* QMSkill013ThousnadKills::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill013ThousnadKills>(
        [owner](QMSkill013ThousnadKills* skill) { return skill->init(owner); });
}

bool QMSkill013ThousnadKills::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
