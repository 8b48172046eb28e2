/*
 * Sets up a main skill that drops one area at the point chosen for the cast, using the shared area
 * base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill073StarFall.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// CastPoint relies on a chosen point, which is why the area selection is paired with it.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{.aoeId = 40025, .place = QMSkillPlace::CastPoint}}, QMSkillSelection::area()};

const QMSkillFactory kFactory(QMSkill073StarFall::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill073StarFall::create(owner); });
} // namespace

QMSkill073StarFall* QMSkill073StarFall::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill073StarFall>(
        [owner](QMSkill073StarFall* skill) { return skill->init(owner); });
}

bool QMSkill073StarFall::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
