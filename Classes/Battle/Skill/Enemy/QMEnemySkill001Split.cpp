/*
 * Turns the owner's death into a ring of new enemies. The spawn helper creates them and returns
 * the list, and onDead then gives each one a short move to its own point on an ellipse around the
 * spot where the owner fell.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill001Split.h"

#include "Classes/Battle/Skill/Family/QMSkillSpawn.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "engine/app/actions/MoveTo.h"

#include <algorithm>
#include <cmath>

namespace {
const QMSkillFactory kFactory(QMEnemySkill001Split::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill001Split::create(owner); });
} // namespace

QMEnemySkill001Split* QMEnemySkill001Split::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill001Split>(
        [owner](QMEnemySkill001Split* skill) { return skill->init(owner); });
}

bool QMEnemySkill001Split::init(QMUnit* owner) { return QMBaseSkill::init(kId, owner); }

void QMEnemySkill001Split::onDead() {
    QMBaseSkill::onDead();
    const float count = getSkillValue(0);
    const engine::Vec2 from = getOwner()->getPosition();
    float minX = 0.0f;
    const std::vector<QMBaseEnemy*> spawned = QMSkillSpawn::spawnFromValues(*this, minX);
    for (size_t k = 0; k < spawned.size(); ++k) {
        // The full circle is shared by the requested count, not by how many were spawned, so a
        // short list leaves a gap in the ring. With a count of 4 the offsets are (80, 0), (0, 50),
        // (-80, 0) and (0, -50), before minX and clampY limit them.
        const double angle = static_cast<double>(k) * 360.0 / count * 3.14159265358979323846 / 180.0;
        const float x = std::max(minX, from.x + 80.0f * static_cast<float>(std::cos(angle)));
        const float y = QMSkillSpawn::clampY(from.y + 50.0f * static_cast<float>(std::sin(angle)));
        spawned[k]->runAction(engine::MoveTo::create(0.37f, engine::Vec2(x, y)));
    }
}
