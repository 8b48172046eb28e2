/*
 * Describes an instant area with a slow as data in kSkill and leaves the cast to the area base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill008IceBlast.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The slow takes sv3 as seconds and sv2 as rate, so the size has to be named explicitly as sv4 by
// sv5. An area without these two fields keeps the descriptor's own default size.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40001,
                                                                     .width = sv(4),
                                                                     .height = sv(5),
                                                                     .place = QMSkillPlace::AiPoint,
                                                                     .buffs = {QMSkillBuffDesc::slow(sv(3), sv(2))},
                                                                     .prepared = true}}};

const QMSkillFactory kFactory(QMSkill008IceBlast::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill008IceBlast::create(owner); });
} // namespace

QMSkill008IceBlast* QMSkill008IceBlast::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill008IceBlast>(
        [owner](QMSkill008IceBlast* skill) { return skill->init(owner); });
}

bool QMSkill008IceBlast::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
