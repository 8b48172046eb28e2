/*
 * Configures a main skill that places a ticking damage area where the cast was aimed; the
 * descriptor pairs the area with the selection that supplies its point.
 */
#include "Classes/Battle/Skill/Hero/QMSkill043UBW.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// CastPoint needs a chosen point, hence the area selection beside it. The 2.0 s at 0.2 s per tick
// give 10 ticks, the divisor of split, so a target that stays inside takes about one full hit.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40017,
                                                                      .interval = true,
                                                                      .duration = k(2.0f),
                                                                      .every = k(0.2f),
                                                                      .damage = QMSkillDamage::split(10.0),
                                                                      .place = QMSkillPlace::CastPoint}},
                                                     QMSkillSelection::area()};

const QMSkillFactory kFactory(QMSkill043UBW::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill043UBW::create(owner); });
} // namespace

QMSkill043UBW* QMSkill043UBW::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill043UBW>([owner](QMSkill043UBW* skill) { return skill->init(owner); });
}

bool QMSkill043UBW::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
