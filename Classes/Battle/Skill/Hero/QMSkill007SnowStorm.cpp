/*
 * Describes a repeating area as data in kSkill and leaves the cast to the area base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill007SnowStorm.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The area sets no width or height of its own here; QMSkillSelection::area() separately gives the
// aiming help sv2 by sv3.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{
    {QMSkillAreaDesc{
        .aoeId = 40002, .interval = true, .duration = k(2.0f), .every = k(0.4f), .place = QMSkillPlace::CastPoint}},
    QMSkillSelection::area()};

const QMSkillFactory kFactory(QMSkill007SnowStorm::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill007SnowStorm::create(owner); });
} // namespace

QMSkill007SnowStorm* QMSkill007SnowStorm::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill007SnowStorm>(
        [owner](QMSkill007SnowStorm* skill) { return skill->init(owner); });
}

bool QMSkill007SnowStorm::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
