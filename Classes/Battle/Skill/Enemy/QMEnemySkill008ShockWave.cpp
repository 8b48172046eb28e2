/*
 * Fires a single bullet that follows the target chosen by the owner's AI. All behaviour comes from
 * the bullet family: init passes the descriptor to initBullet, and this class supplies only the id
 * and the data.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill008ShockWave.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The damage factor is the constant 1, not a skill value, so an Attack of 200 gives 200 and
// changing the enemy's skill values does not alter it.
const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{QMSkillBulletDesc{.bulletId = 30066,
                                                                        .shape = QMBulletShape::Lock,
                                                                        .aim = QMBulletAim::AiTarget,
                                                                        .damage = QMSkillDamage::factorOf(k(1.0f)),
                                                                        .scale = 1.5f}};

const QMSkillFactory kFactory(QMEnemySkill008ShockWave::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill008ShockWave::create(owner); });
} // namespace

QMEnemySkill008ShockWave* QMEnemySkill008ShockWave::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill008ShockWave>(
        [owner](QMEnemySkill008ShockWave* skill) { return skill->init(owner); });
}

bool QMEnemySkill008ShockWave::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
