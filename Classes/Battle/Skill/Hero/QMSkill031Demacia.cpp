/*
 * Describes one area strike at the point picked for the cast. The selection takes its default
 * size, as does the area, and init passes both to the area base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill031Demacia.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40011, .place = QMSkillPlace::CastPoint}}, QMSkillSelection::area()};

const QMSkillFactory kFactory(QMSkill031Demacia::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill031Demacia::create(owner); });
} // namespace

QMSkill031Demacia* QMSkill031Demacia::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill031Demacia>(
        [owner](QMSkill031Demacia* skill) { return skill->init(owner); });
}

bool QMSkill031Demacia::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
