/*
 * Sets the shared jump-and-strike skill to pick the nearest target and hit an area there, then
 * ties it to its id.
 */
#include "Classes/Battle/Skill/Hero/QMSkill065AerialAce.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// offsetY reads sv3, the same value as the area's height, so changing it moves the area too.
const QMJumpStrikeSkill::Descriptor kSkill{
    QMJumpStrikeSkill::Pick::Nearest,
    QMSkillAreaDesc{.aoeId = 40000, .place = QMSkillPlace::AiPoint, .offsetY = sv(3, 0.5f)}};

const QMSkillFactory kFactory(QMSkill065AerialAce::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill065AerialAce::create(owner); });
} // namespace

QMSkill065AerialAce* QMSkill065AerialAce::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill065AerialAce>(
        [owner](QMSkill065AerialAce* skill) { return skill->init(owner); });
}

bool QMSkill065AerialAce::init(QMUnit* owner) { return initStrike(kId, owner, kSkill); }
