/*
 * Describes one strike at the AI's point, with default size and damage. The area base does the
 * work; init binds kSkill to the id and owner.
 */
#include "Classes/Battle/Skill/Hero/QMSkill035ShadowRaze.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40013, .place = QMSkillPlace::AiPoint}}};

const QMSkillFactory kFactory(QMSkill035ShadowRaze::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill035ShadowRaze::create(owner); });
} // namespace

QMSkill035ShadowRaze* QMSkill035ShadowRaze::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill035ShadowRaze>(
        [owner](QMSkill035ShadowRaze* skill) { return skill->init(owner); });
}

bool QMSkill035ShadowRaze::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
