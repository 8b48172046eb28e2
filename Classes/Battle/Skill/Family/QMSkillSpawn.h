#pragma once
// Enemies that a skill brings into the battle (split on death, summoning): each
// is asked of the battle scene through EVENT_CREATE_ENEMY at the owner's
// position; a created one gets the owner's maximum hit points x hpFactor (full)
// and the owner's Attack x atkFactor as its base values. The count is a whole
// number (the value truncated).

#include "engine/base/Geometry.h"

#include <vector>

class QMBaseEnemy;
class QMBaseSkill;
class QMUnit;

class QMSkillSpawn {
public:
    // The created enemies, in order (the scene may refuse some).
    static std::vector<QMBaseEnemy*> spawn(QMUnit* owner, int enemyId, float count, float hpFactor, float atkFactor);
    // The enemy skills' form: sv0 enemies of id sv1 with sv2 x the hit points and sv3 x the Attack of the skill's
    // owner. `minX` receives the leftmost x they may stand at.
    static std::vector<QMBaseEnemy*> spawnFromValues(const QMBaseSkill& skill, float& minX);
    // The leftmost x a spawned enemy may stand at: the enemy area's left edge
    // plus half its body width.
    static float minimumX(int enemyId);
    // y kept inside the enemy area's height.
    static float clampY(float y);
};
