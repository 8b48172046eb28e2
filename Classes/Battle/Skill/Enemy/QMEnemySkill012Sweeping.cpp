/*
 * Stuns heroes in a narrow strip at a fixed place in the formation, and only when it would have
 * someone to catch. init binds the descriptor and builds the stun, which is rebuilt when the
 * enemy's values change. The cast check looks at both the formation and the owner's AI, while Fire
 * uses neither: the strip's place is constant.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill012Sweeping.h"

#include "Classes/Battle/AI/QMEnemyAI.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Foundation/Tools/Constant.h"

namespace {
using namespace qmskill;

// The stun's duration is the enemy row's sv1, set after init.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{
    .areas = {QMSkillAreaDesc{.aoeId = 40000,
                              .width = k(1.0f),
                              .height = k(2 * Constant::HERO_SPACE_H),
                              .damage = QMSkillDamage::none(),
                              .place = QMSkillPlace::Fixed,
                              .fixed = engine::Vec2(Constant::HERO_START_POSX + Constant::HERO_SPACE_W,
                                                    Constant::HERO_START_POSY - Constant::HERO_SPACE_H),
                              .targetType = UnitType::Hero,
                              .buffs = {QMSkillBuffDesc::stun(sv(1), k(0.0f))},
                              .prepared = true}},
    .preparedFollowsValues = true};

const QMSkillFactory kFactory(QMEnemySkill012Sweeping::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill012Sweeping::create(owner); });
} // namespace

QMEnemySkill012Sweeping* QMEnemySkill012Sweeping::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill012Sweeping>(
        [owner](QMEnemySkill012Sweeping* skill) { return skill->init(owner); });
}

// Only the stun is built in advance; its duration at this point is provisional until
// onValuesChanged runs initBuff again.
bool QMEnemySkill012Sweeping::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }

// Tells whether a cast is worthwhile, apart from the cooldown, which isActive tests before calling
// this.
bool QMEnemySkill012Sweeping::isCanSweeping() {
    if (!QMSkillUnits::attackableHeroInSlots({4, 5})) return false;
    auto* enemy = dynamic_cast<QMBaseEnemy*>(getOwner());
    // An owner of another type or without an AI yields false, so the skill simply never becomes
    // active for it.
    return enemy != nullptr && enemy->getAI() != nullptr && enemy->getAI()->isHaveTarget();
}
