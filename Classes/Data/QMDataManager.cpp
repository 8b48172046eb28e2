/*
 * Owns the static data tables behind one lazily created instance. Creation builds empty tables and
 * reads the debug line offsets; the records arrive only with preLoad(), so a lookup before that
 * call finds nothing. A static registration at the end hands resetInstance to the process-wide
 * singleton reset. After a reset, the next getInstance builds new empty tables and preLoad() has
 * to run again.
 */
#include "Classes/Data/QMDataManager.h"

#include "Classes/Foundation/Tools/Constant.h"
#include "engine/platform/UserDefault.h"
#include "Classes/Data/QMSingletons.h"

namespace {
// Null before the first getInstance and again after a reset; nothing guards it against concurrent
// use.
QMDataManager* g_instance = nullptr;
} // namespace

// The pointer is stored before init() runs, and init's result is not looked at.
QMDataManager* QMDataManager::getInstance() {
    if (!g_instance) {
        g_instance = new QMDataManager();
        g_instance->init();
    }
    return g_instance;
}

// The instance is given up with release(), as it is a Ref, and the pointer is cleared so that the
// next getInstance does not return the old object.
void QMDataManager::resetInstance() {
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

// Every table pointer is filled here, which is why preLoad and callers can use them without a null
// check. A new table needs a member, an entry here and a line in preLoad; without the last it
// stays empty.
QMDataManager::QMDataManager()
    : m_HeroInfo(std::make_unique<QMHeroInfo>()), m_EnemyInfo(std::make_unique<QMEnemyInfo>()),
      m_BulletInfo(std::make_unique<QMBulletInfo>()), m_SkillInfo(std::make_unique<QMSkillInfo>()),
      m_StageInfo(std::make_unique<QMStageInfo>()), m_StageWaveInfo(std::make_unique<QMStageWaveInfo>()),
      m_StageDungeonInfo(std::make_unique<QMStageDungeonInfo>()), m_AoeInfo(std::make_unique<QMAoeInfo>()),
      m_EquipmentInfo(std::make_unique<QMEquipmentInfo>()), m_ChapterInfo(std::make_unique<QMChapterInfo>()),
      m_StageAwardInfo(std::make_unique<QMStageAwardInfo>()), m_SoundInfo(std::make_unique<QMSoundInfo>()),
      m_TipsInfo(std::make_unique<QMTipsInfo>()), m_GuideInfo(std::make_unique<QMGuideInfo>()),
      m_ForbiddenWordInfo(std::make_unique<QMForbiddenWordInfo>()), m_RoleAniInfo(std::make_unique<QMRoleAniInfo>()),
      m_PayCodeInfo(std::make_unique<QMPayCodeInfo>()), m_StageEnemyInfo(std::make_unique<QMStageEnemyInfo>()),
      m_GiftInfo(std::make_unique<QMGiftInfo>()), m_GameConfig(std::make_unique<QMGameConfig>()),
      m_GashPropInfo(std::make_unique<QMGashPropInfo>()), m_EnhanceConfig(std::make_unique<QMEnhanceConfig>()),
      m_QuestInfo(std::make_unique<QMQuestInfo>()), m_ItemSetsConfig(std::make_unique<QMItemSetsConfig>()),
      m_PlayerLevelConfig(std::make_unique<QMPlayerLevelConfig>()),
      m_SpecialItemConfig(std::make_unique<QMSpecialItemConfig>()),
      m_PreloadConfig(std::make_unique<QMPreloadConfig>()), m_TowerLayerInfo(std::make_unique<QMTowerLayerInfo>()),
      m_TowerHeroInfo(std::make_unique<QMTowerHeroInfo>()), m_VipConfig(std::make_unique<QMVipConfig>()),
      m_HeroLevelEnhanceCfg(std::make_unique<QMHeroLevelEnhanceCfg>()) {}

// The unique_ptrs free the tables, so record pointers taken from them die with the manager.
QMDataManager::~QMDataManager() = default;

// The Constant values serve as defaults for keys that were never stored, cut to int because the
// store call takes integers.
bool QMDataManager::init() {
    auto* store = engine::UserDefault::getInstance();
    m_DebugEnemyLineOne = store->getIntegerForKey("DEBUG_ENEMY_AREA_LINE_ONE", int(Constant::ENEMY_AREA_LINE_ONE));
    m_DebugEnemyLineTwo = store->getIntegerForKey("DEBUG_ENEMY_AREA_LINE_TWO", int(Constant::ENEMY_AREA_LINE_TWO));
    return true;
}

// No result is checked, so a table that fails to read does not keep the later ones from loading.
// The order is not quite that of the members: gifts and stage enemies come before pay codes here.
void QMDataManager::preLoad() {
    m_HeroInfo->load();
    m_EnemyInfo->load();
    m_BulletInfo->load();
    m_SkillInfo->load();
    m_StageInfo->load();
    m_StageWaveInfo->load();
    m_StageDungeonInfo->load();
    m_AoeInfo->load();
    m_EquipmentInfo->load();
    m_ChapterInfo->load();
    m_StageAwardInfo->load();
    m_SoundInfo->load();
    m_TipsInfo->load();
    m_GuideInfo->load();
    m_ForbiddenWordInfo->load();
    m_RoleAniInfo->load();
    m_GiftInfo->load();
    m_StageEnemyInfo->load();
    m_PayCodeInfo->load();
    m_GameConfig->load();
    m_GashPropInfo->load();
    m_EnhanceConfig->load();
    m_QuestInfo->load();
    m_ItemSetsConfig->load();
    m_PlayerLevelConfig->load();
    m_SpecialItemConfig->load();
    m_PreloadConfig->load();
    m_TowerLayerInfo->load();
    m_TowerHeroInfo->load();
    m_VipConfig->load();
    m_HeroLevelEnhanceCfg->load();
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMDataManager", QMSingletons::kData,
                                                     &QMDataManager::resetInstance};
