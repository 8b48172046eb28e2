/*
 * Strikes a box ahead of the owner and allows the cast when an enemy is inside it. The area comes
 * from kSkill, the check from isCanSweeping through isHaveTarget, and both must describe the same
 * box.
 */
#include "Classes/Battle/Skill/Hero/QMSkill020Sweeping.h"

#include "Classes/Battle/AI/QMHeroAI.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/Unit/QMUnit.h"

namespace {
using namespace qmskill;

// Moves the area by half its width, so it begins at the owner instead of being centred on it.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40000,
                                                                     .place = QMSkillPlace::OwnerPos,
                                                                     .offsetX = sv(2, 0.5f),
                                                                     .buffs = {QMSkillBuffDesc::stun(sv(4), k(0.0f))},
                                                                     .prepared = true}}};

const QMSkillFactory kFactory(QMSkill020Sweeping::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill020Sweeping::create(owner); });
} // namespace

QMSkill020Sweeping* QMSkill020Sweeping::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill020Sweeping>(
        [owner](QMSkill020Sweeping* skill) { return skill->init(owner); });
}

bool QMSkill020Sweeping::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }

bool QMSkill020Sweeping::isCanSweeping() {
    QMHeroAI* ai = QMSkillUnits::heroAI(getOwner());
    if (ai == nullptr) return false;
    const engine::Vec2 at = getOwner()->getPosition();
    const float width = getSkillValue(2);
    const float height = getSkillValue(3);
    // The rectangle starts at the owner's x and is centred on its y. With the owner at (300, 200),
    // sv2 = 200 and sv3 = 100 it covers x 300 to 500 and y 150 to 250; the area's centre is then x
    // = 400.
    return ai->isHaveEnemyByPlayerInScale(engine::Rect(at.x, at.y - height / 2, width, height));
}
