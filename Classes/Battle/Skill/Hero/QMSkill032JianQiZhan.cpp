/*
 * Describes a bullet that appears at the AI's point instead of at the hero. The bullet base fires
 * it from kSkill once init has bound the id and owner.
 */
#include "Classes/Battle/Skill/Hero/QMSkill032JianQiZhan.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Start and aim share one point, so the flight direction cannot come from those two alone.
const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{QMSkillBulletDesc{
    .bulletId = 30018, .shape = QMBulletShape::Unlock, .aim = QMBulletAim::AiPoint, .start = QMBulletStart::AimPoint}};

const QMSkillFactory kFactory(QMSkill032JianQiZhan::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill032JianQiZhan::create(owner); });
} // namespace

QMSkill032JianQiZhan* QMSkill032JianQiZhan::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill032JianQiZhan>(
        [owner](QMSkill032JianQiZhan* skill) { return skill->init(owner); });
}

bool QMSkill032JianQiZhan::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
