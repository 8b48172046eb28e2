/*
 * Sets up a sub skill that places one plain damaging area at the AI point.
 */
#include "Classes/Battle/Skill/Hero/QMSkill083Sunlight.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Only the id and place are given; without interval or buffs the area keeps the descriptor's
// defaults for the rest.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40029, .place = QMSkillPlace::AiPoint}}};

const QMSkillFactory kFactory(QMSkill083Sunlight::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill083Sunlight::create(owner); });
} // namespace

QMSkill083Sunlight* QMSkill083Sunlight::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill083Sunlight>(
        [owner](QMSkill083Sunlight* skill) { return skill->init(owner); });
}

bool QMSkill083Sunlight::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
