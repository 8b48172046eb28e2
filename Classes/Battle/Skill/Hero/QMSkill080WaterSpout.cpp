/*
 * Sets up a sub skill that stuns inside one area at the AI point, using the shared area base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill080WaterSpout.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// k wraps a fixed number where sv names a skill value, so the jump stays 100 while the time
// follows sv4.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{
    .aoeId = 40027, .place = QMSkillPlace::AiPoint, .buffs = {QMSkillBuffDesc::stun(sv(4), k(100.0f))}}}};

const QMSkillFactory kFactory(QMSkill080WaterSpout::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill080WaterSpout::create(owner); });
} // namespace

QMSkill080WaterSpout* QMSkill080WaterSpout::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill080WaterSpout>(
        [owner](QMSkill080WaterSpout* skill) { return skill->init(owner); });
}

bool QMSkill080WaterSpout::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
