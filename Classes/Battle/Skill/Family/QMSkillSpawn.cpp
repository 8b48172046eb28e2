/*
 * Asks the battle scene for enemies one at a time and overwrites each one's hit points and Attack
 * with scaled owner values. spawnFromValues reads the id, count and factors from the skill, then
 * calls spawn. minimumX and clampY only supply bounds: spawn places every enemy at the owner's
 * position and leaves moving it to the caller.
 */
#include "Classes/Battle/Skill/Family/QMSkillSpawn.h"

#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/VornTools.h"

#include <algorithm>

std::vector<QMBaseEnemy*> QMSkillSpawn::spawn(QMUnit* owner, int enemyId, float count, float hpFactor,
                                              float atkFactor) {
    std::vector<QMBaseEnemy*> created;
    // Truncation drops the fraction: 2.7 makes 2 enemies, 0.9 or a negative count makes none.
    const int n = VornTools::truncateToInt(count);
    const QMUnitState* ownerStats = owner->getState();
    for (int i = 0; i < n; ++i) {
        const engine::Vec2 at = owner->getPosition();
        CreateEnemyPayload request{enemyId, false, at.x, at.y, nullptr};
        ObserverCenter::getInstance()->notify(EVENT_CREATE_ENEMY, &request);
        // The handler must fill the result during notify; null skips this one, so the list can be
        // shorter than n.
        if (request.result == nullptr) continue;
        QMUnitState* stats = request.result->getState();
        const float hp = ownerStats->GetValue(StateType::Hp) * hpFactor;
        stats->SetBaseValue(StateType::Hp, hp);
        // Current hit points are whole while the base keeps its fraction: 150 x 0.25 gives base
        // 37.5, current 37.
        stats->setCurHp(static_cast<float>(VornTools::truncateToInt(hp)));
        stats->SetBaseValue(StateType::Attack, ownerStats->GetValue(StateType::Attack) * atkFactor);
        created.push_back(request.result);
    }
    return created;
}

std::vector<QMBaseEnemy*> QMSkillSpawn::spawnFromValues(const QMBaseSkill& skill, float& minX) {
    const int enemyId = VornTools::truncateToInt(skill.getSkillValue(1));
    minX = minimumX(enemyId);
    return spawn(skill.getOwner(), enemyId, skill.getSkillValue(0), skill.getSkillValue(2), skill.getSkillValue(3));
}

float QMSkillSpawn::minimumX(int enemyId) {
    const QMDataManager* data = QMDataManager::getInstance();
    const Enemy_Info* enemy = data->m_EnemyInfo ? data->m_EnemyInfo->getInfoById(enemyId) : nullptr;
    const RoleAni_Info* role =
        enemy != nullptr && data->m_RoleAniInfo ? data->m_RoleAniInfo->getInfoById(enemy->roleAniId) : nullptr;
    // A missing table or row counts as zero width, leaving the bare left edge.
    return Constant::ENEMY_AREA_LEFT + (role != nullptr ? role->colliderWidth / 2 : 0.0f);
}

float QMSkillSpawn::clampY(float y) {
    return std::clamp(y, Constant::ENEMY_AREA_BOTTOM, Constant::ENEMY_AREA_BOTTOM + Constant::ENEMY_AREA_HEIGHT);
}
