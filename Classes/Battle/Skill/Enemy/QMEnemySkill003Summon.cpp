/*
 * Calls reinforcements when the skill fires. The spawn helper creates the enemies from the skill's
 * values, and Fire then sets them directly into a vertical column centred on the owner's height,
 * with no movement action.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill003Summon.h"

#include "Classes/Battle/Skill/Family/QMSkillSpawn.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"

#include <algorithm>

namespace {
const QMSkillFactory kFactory(QMEnemySkill003Summon::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill003Summon::create(owner); });
} // namespace

QMEnemySkill003Summon* QMEnemySkill003Summon::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill003Summon>(
        [owner](QMEnemySkill003Summon* skill) { return skill->init(owner); });
}

bool QMEnemySkill003Summon::init(QMUnit* owner) { return QMLuaSubSkill::init(kId, owner); }

void QMEnemySkill003Summon::Fire() {
    const float count = getSkillValue(0);
    const engine::Vec2 from = getOwner()->getPosition();
    float minX = 0.0f;
    const std::vector<QMBaseEnemy*> spawned = QMSkillSpawn::spawnFromValues(*this, minX);
    for (size_t k = 0; k < spawned.size(); ++k) {
        const float x = std::max(minX, from.x - 80.0f);
        // Neighbours stand 50 apart and the first is raised by half the column's length. A count
        // of 3 gives offsets 50, 0 and -50; a count of 1 gives 0. If fewer were spawned than asked
        // for, the lower places stay empty.
        const float y = QMSkillSpawn::clampY(from.y + (count - 1.0f) * 25.0f - 50.0f * static_cast<float>(k));
        spawned[k]->setPosition(x, y);
    }
}
