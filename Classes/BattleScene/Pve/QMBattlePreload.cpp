/*
 * Fills the shared caches in two passes, so that each file is read once before the fight. The
 * first pass does not depend on the stage: fixed skeleton names, area effect files from the data
 * table, digit fonts and buff icons. The second follows one enemy group through three tables, from
 * group to enemy to role animation, and loads the role skeletons. Neither pass returns anything or
 * keeps state of its own; a missing table or group just means less is loaded.
 */
#include "Classes/BattleScene/Pve/QMBattlePreload.h"

#include "Classes/Battle/Aoe/QMBaseAoe.h"
#include "Classes/Battle/Buff/QMBaseBuff.h"
#include "Classes/Battle/Bullet/QMBaseBullet.h"
#include "Classes/Battle/Effect/QMSpineEffect.h"
#include "Classes/Battle/Hud/QMHudBuffIcon.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Data/QMAoeInfo.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMEnemyInfo.h"
#include "Classes/Data/QMRoleAniInfo.h"
#include "Classes/Data/QMStageEnemyInfo.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/scene/TextureCache.h"

#include <set>
#include <string>

namespace {

// Skeletons named in code rather than in a table: hits, flashes and the
// HUD's banners and coin effect (what the scene builds at once is not here).
constexpr const char* kFixedSkeletons[] = {
    "spine/effect/hit",   "spine/effect/flashEffect", "spine/effect/aoe_5",
    "spine/ui/ui_kaishi", "spine/ui/shoulinglaixi",   "spine/ui/prop_effect",
};
constexpr const char* kDigitFonts[] = {"fonts/n1.png", "fonts/n2.png", "fonts/n3.png", "fonts/n4.png", "fonts/n9.png"};

// Works only for skeletons whose two files share one stem: "spine/effect/hit" asks for
// "spine/effect/hit.json" and "spine/effect/hit.atlas". Enemy roles name their two files
// separately and do not go through here.
void skeleton(const std::string& stem) {
    SkeletonManager::getInstance()->addSkeletonData(stem + ".json", stem + ".atlas");
}

} // namespace

void QMBattlePreload::effects() {
    SkeletonManager* skeletons = SkeletonManager::getInstance();
    skeletons->addSkeletonData(QMBaseBullet::kJson, QMBaseBullet::kAtlas);
    skeletons->addSkeletonData(QMBaseBuff::kEffectJson, QMBaseBuff::kEffectAtlas);
    skeletons->addSkeletonData(QMSpineEffect::kJson, QMSpineEffect::kAtlas);
    skeletons->addSkeletonData(QMBaseShip::kJson, QMBaseShip::kAtlas);
    for (const char* stem : kFixedSkeletons) skeleton(stem);
    if (const QMAoeInfo* aoes = QMDataManager::getInstance()->m_AoeInfo.get()) {
        // Several rows may name the same file; the set hands each name on once. Rows without a
        // file are left out, since an empty name would ask for the folder plus ".json".
        std::set<std::string> files;
        for (const auto& [id, row] : aoes->getAll()) {
            if (row && !row->aniResFile.empty()) files.insert(row->aniResFile);
        }
        for (const std::string& file : files) skeleton(QMBaseAoe::kFolder + file);
    }
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    for (const char* font : kDigitFonts) textures->addImage(font);
    // Buff types count from 1, so the last one, kTypes itself, is included.
    for (int type = 1; type <= QMHudBuffIcon::kTypes; ++type) textures->addImage(QMHudBuffIcon::picture(type));
    // Its programs are built on first use: the first greyed skill button.
    VornShaderManager::getInstance();
}

void QMBattlePreload::enemies(int enemyGroup) {
    const QMDataManager* data = QMDataManager::getInstance();
    // All three tables are needed to get from a group to a skeleton, so one missing table ends the
    // pass before anything is loaded.
    if (!data->m_StageEnemyInfo || !data->m_EnemyInfo || !data->m_RoleAniInfo) return;
    const auto& groups = data->m_StageEnemyInfo->getAll();
    const auto group = groups.find(enemyGroup);
    if (group == groups.end()) return;
    // Roles are gathered first because enemies can share one: three enemies with roles 7, 7 and 9
    // lead to two skeletons. An enemy without a row in the enemy table is passed over.
    std::set<int> roles;
    for (const auto& [enemyId, value] : group->second) {
        if (const Enemy_Info* enemy = data->m_EnemyInfo->getInfoById(enemyId)) roles.insert(enemy->roleAniId);
    }
    for (int roleId : roles) {
        const RoleAni_Info* role = data->m_RoleAniInfo->getInfoById(roleId);
        if (role == nullptr || role->jsonFile.empty() || role->atlasFile.empty()) continue;
        SkeletonManager::getInstance()->addSkeletonData(std::string(SkeletonManager::kRoleFolder) + role->jsonFile,
                                                        std::string(SkeletonManager::kRoleFolder) + role->atlasFile);
    }
}
