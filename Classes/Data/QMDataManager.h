#pragma once
// The static data: one object per table, loaded together in a fixed order when
// the player enters a server, replaced as a whole on the next entry.
//
//   auto* data = QMDataManager::getInstance();
//   if (const Hero_Info* hero = data->m_HeroInfo->getInfoById(10001)) ...
//
// Tables are public members; their lookups answer null or empty and never
// create records. A record pointer stays valid until its table is loaded again.
// Main thread only. Tests point the engine's search paths at a fixture folder,
// call preLoad() (or one table's load()), and reset with resetInstance().

#include <memory>

#include "Classes/Data/QMAoeInfo.h"
#include "Classes/Data/QMBulletInfo.h"
#include "Classes/Data/QMChapterInfo.h"
#include "Classes/Data/QMEnemyInfo.h"
#include "Classes/Data/QMEnhanceConfig.h"
#include "Classes/Data/QMEquipmentInfo.h"
#include "Classes/Data/QMForbiddenWordInfo.h"
#include "Classes/Data/QMGameConfig.h"
#include "Classes/Data/QMGashPropInfo.h"
#include "Classes/Data/QMGiftInfo.h"
#include "Classes/Data/QMGuideInfo.h"
#include "Classes/Data/QMHeroInfo.h"
#include "Classes/Data/QMHeroLevelEnhanceCfg.h"
#include "Classes/Data/QMItemSetsConfig.h"
#include "Classes/Data/QMPayCodeInfo.h"
#include "Classes/Data/QMPlayerLevelConfig.h"
#include "Classes/Data/QMPreloadConfig.h"
#include "Classes/Data/QMQuestInfo.h"
#include "Classes/Data/QMRoleAniInfo.h"
#include "Classes/Data/QMSkillInfo.h"
#include "Classes/Data/QMSoundInfo.h"
#include "Classes/Data/QMSpecialItemConfig.h"
#include "Classes/Data/QMStageAwardInfo.h"
#include "Classes/Data/QMStageDungeonInfo.h"
#include "Classes/Data/QMStageEnemyInfo.h"
#include "Classes/Data/QMStageInfo.h"
#include "Classes/Data/QMStageWaveInfo.h"
#include "Classes/Data/QMTipsInfo.h"
#include "Classes/Data/QMTowerHeroInfo.h"
#include "Classes/Data/QMTowerLayerInfo.h"
#include "Classes/Data/QMVipConfig.h"
#include "engine/base/Ref.h"

class QMDataManager : public engine::Ref {
public:
    // Created (every table empty) and initialised on first use; never loads.
    static QMDataManager* getInstance();
    // Drops the instance and every record; the next getInstance starts afresh.
    static void resetInstance();

    ~QMDataManager() override;

    // Reads the two debug line offsets from the key-value store.
    virtual bool init();
    // Loads every table, in the order the game has always loaded them.
    void preLoad();

    std::unique_ptr<QMHeroInfo> m_HeroInfo;
    std::unique_ptr<QMEnemyInfo> m_EnemyInfo;
    std::unique_ptr<QMBulletInfo> m_BulletInfo;
    std::unique_ptr<QMSkillInfo> m_SkillInfo;
    std::unique_ptr<QMStageInfo> m_StageInfo;
    std::unique_ptr<QMStageWaveInfo> m_StageWaveInfo;
    std::unique_ptr<QMStageDungeonInfo> m_StageDungeonInfo;
    std::unique_ptr<QMAoeInfo> m_AoeInfo;
    std::unique_ptr<QMEquipmentInfo> m_EquipmentInfo;
    std::unique_ptr<QMChapterInfo> m_ChapterInfo;
    std::unique_ptr<QMStageAwardInfo> m_StageAwardInfo;
    std::unique_ptr<QMSoundInfo> m_SoundInfo;
    std::unique_ptr<QMTipsInfo> m_TipsInfo;
    std::unique_ptr<QMGuideInfo> m_GuideInfo;
    std::unique_ptr<QMForbiddenWordInfo> m_ForbiddenWordInfo;
    std::unique_ptr<QMRoleAniInfo> m_RoleAniInfo;
    std::unique_ptr<QMPayCodeInfo> m_PayCodeInfo;
    std::unique_ptr<QMStageEnemyInfo> m_StageEnemyInfo;
    std::unique_ptr<QMGiftInfo> m_GiftInfo;
    std::unique_ptr<QMGameConfig> m_GameConfig;
    std::unique_ptr<QMGashPropInfo> m_GashPropInfo;
    std::unique_ptr<QMEnhanceConfig> m_EnhanceConfig;
    std::unique_ptr<QMQuestInfo> m_QuestInfo;
    std::unique_ptr<QMItemSetsConfig> m_ItemSetsConfig;
    std::unique_ptr<QMPlayerLevelConfig> m_PlayerLevelConfig;
    std::unique_ptr<QMSpecialItemConfig> m_SpecialItemConfig;
    std::unique_ptr<QMPreloadConfig> m_PreloadConfig;
    std::unique_ptr<QMTowerLayerInfo> m_TowerLayerInfo;
    std::unique_ptr<QMTowerHeroInfo> m_TowerHeroInfo;
    std::unique_ptr<QMVipConfig> m_VipConfig;
    std::unique_ptr<QMHeroLevelEnhanceCfg> m_HeroLevelEnhanceCfg;
    // x offsets from Constant::ENEMY_AREA_LEFT of the two enemy-area lines;
    // the PvE debug line tool changes them and stores them back.
    int m_DebugEnemyLineOne = 0;
    int m_DebugEnemyLineTwo = 0;

private:
    QMDataManager();
};
