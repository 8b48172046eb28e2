/*
 * Fires a timed series of arrows and looks up the enemy afresh for each one. The volley family
 * owns the timer and the count; this class supplies the descriptor and the single shot.
 */
#include "Classes/Battle/Skill/Hero/QMSkill004ArrowRain.h"

#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/Unit/QMUnit.h"

namespace {
using namespace qmskill;

// The count and the interval both come from sv2: at 5, the arrows leave 0.16 s apart.
const QMVolleySkill::Descriptor kVolley{"QMSkillArrorRain", sv(2), 0.8, true, QMSkillSelection::none()};
const QMSkillBulletDesc kArrow{
    .bulletId = 30010, .shape = QMBulletShape::Unlock, .aim = QMBulletAim::CastAngle, .hitLimit = 1};

const QMSkillFactory kFactory(QMSkill004ArrowRain::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill004ArrowRain::create(owner); });
} // namespace

QMSkill004ArrowRain* QMSkill004ArrowRain::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill004ArrowRain>(
        [owner](QMSkill004ArrowRain* skill) { return skill->init(owner); });
}

bool QMSkill004ArrowRain::init(QMUnit* owner) { return initVolley(kId, owner, kVolley); }

bool QMSkill004ArrowRain::fireVolley(int) {
    QMUnit* target = QMSkillUnits::enemyByMainSkill(getOwner());
    if (target == nullptr) return false;
    QMBulletAimInput aim;
    // Only the angle is filled in, because kArrow aims by CastAngle; it runs from the owner's fire
    // position to where the enemy stands now.
    aim.castAngle = QMSkillEffects::angleTo(getOwner()->getFirePos(), target->getPosition());
    QMSkillEffects::fireBullets(*this, kArrow, aim);
    return true;
}
