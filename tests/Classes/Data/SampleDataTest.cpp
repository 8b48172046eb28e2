// The packaged sample data hangs together: every id one table names exists in
// the table it points to, and the battle code finds every skill it builds.

#include <set>

#include <gtest/gtest.h>

#include "Classes/Data/QMDataManager.h"
#include "engine/base/Log.h"
#include "TableFolder.h"

namespace {

// Loads the packaged sample tables before each test and follows the ids from table to table until
// each checked one ends in an existing record. SetUp selects the sample assets, preloads them and
// turns every logged line into a failure; the tests then walk heroes, enemies, stages, economy,
// settings and texts. expectReward and expectStage hold the checks that several tables share, and
// take a text naming the place so that a failure can be traced to its row.
class SampleData : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before preLoad, which reads from whatever assets are selected at that moment.
        TableFolder::useSampleAssets();
        engine::LogCapture log;
        data->preLoad();
        for (const auto& line : log.lines()) {
            // Does not stop the test, so all the logged lines are reported, and the test body
            // still runs and shows which links are broken.
            ADD_FAILURE() << "loading the sample data logged: " << line;
        }
    }

    // Checks that a reward can be resolved. The kind decides what subType means: a hero id for 6
    // and 7, an equipment id for 8, a number from 1 to 3 for 5. Kinds 1, 2, 3 and 9 have no
    // subType check, and any other kind, such as 4, fails. The count must be positive whatever the
    // kind.
    void expectReward(const Reward& r, const std::string& where) const {
        switch (r.mainType) {
            case 6:
            case 7: EXPECT_NE(data->m_HeroInfo->getInfoById(r.subType), nullptr) << where; break;
            case 8: EXPECT_NE(data->m_EquipmentInfo->getInfoById(r.subType), nullptr) << where; break;
            case 5: EXPECT_TRUE(r.subType >= 1 && r.subType <= 3) << where; break;
            case 1:
            case 2:
            case 3:
            case 9: break;
            default: ADD_FAILURE() << where << ": reward kind " << r.mainType;
        }
        EXPECT_GT(r.count, 0) << where;
    }

    // Every enemy a stage's waves bring, with those its enemies split into
    // or summon, has values in the stage's enemy group.
    void expectStage(const StageBase& stage, const std::string& where) const {
        // Takes the base type, so ordinary stages and dungeons go through the same checks. An
        // ASSERT in here returns from this function only; the caller goes on with its next stage.
        EXPECT_FALSE(stage.waves.empty()) << where;
        for (int waveId : stage.waves) {
            const Wave_Info* wave = data->m_StageWaveInfo->getWaveConfig(waveId);
            ASSERT_NE(wave, nullptr) << where << " wave " << waveId;
            for (const auto& group : wave->groups) {
                EXPECT_FALSE(group.tmxName.empty()) << where;
                for (const auto& [place, enemyId] : group.places) {
                    const Enemy_Info* enemy = data->m_EnemyInfo->getInfoById(enemyId);
                    ASSERT_NE(enemy, nullptr) << where << " enemy " << enemyId;
                    // Having a record in the enemy table is not enough: the values are looked up
                    // by the stage's enemyConfigId together with the enemy id, so the same enemy
                    // needs an entry in each group that uses it.
                    EXPECT_NE(data->m_StageEnemyInfo->getEnemyValue(stage.enemyConfigId, enemyId), nullptr)
                        << where << " enemy " << enemyId;
                    for (const auto& skill : enemy->skills) {
                        // These two skills bring further enemies, which the wave itself does not
                        // list.
                        if (skill.skillId != 91001 && skill.skillId != 91003) continue;
                        // The third parameter holds the id of the enemy that appears, stored as a
                        // number and cast to int. A row with fewer than three parameters makes
                        // at() throw, which fails the test.
                        int spawned = int(skill.params.at(2).first);
                        EXPECT_NE(data->m_StageEnemyInfo->getEnemyValue(stage.enemyConfigId, spawned), nullptr)
                            << where << " spawned enemy " << spawned;
                    }
                }
            }
        }
        for (const auto& reward : stage.rewards) {
            const StageAward_Info* award = data->m_StageAwardInfo->getAwardInfo(reward.rewardId);
            ASSERT_NE(award, nullptr) << where;
            // The award's max stands in for the count, so an award that can never give anything is
            // reported.
            expectReward({award->itemType, award->itemSubType, award->max}, where);
        }
        EXPECT_FALSE(stage.sceneFile.empty()) << where;
    }

    TableFolder folder;
    QMDataManager* data = QMDataManager::getInstance();
};

TEST_F(SampleData, HeroesOwnEverySkillTheBattleBuilds) {
    // Gathers the skills of all heroes, so that the range check at the end can tell which ones no
    // hero has.
    std::set<int> owned;
    for (const auto& [id, hero] : data->m_HeroInfo->getAll()) {
        ASSERT_EQ(hero->skills.size(), 3u);
        // The first of the three skills must be the one of type 1; the order in the list matters,
        // not just the presence.
        const Skill_Info* main = data->m_SkillInfo->getInfoById(hero->skills[0]);
        ASSERT_NE(main, nullptr) << id;
        EXPECT_EQ(main->skillType, 1) << id;
        for (int skillId : hero->skills) {
            const Skill_Info* skill = data->m_SkillInfo->getInfoById(skillId);
            ASSERT_NE(skill, nullptr) << skillId;
            owned.insert(skillId);
            // Types 1 and 2 need at least seven attribute entries; higher types are free to have
            // fewer.
            if (skill->skillType <= 2) {
                EXPECT_GE(skill->attributes.size(), 7u) << skillId;
            }
            // A soundId of 0 means no sound and is not looked up. The same goes for bulletId
            // below, while atkSoundId is required of each hero.
            if (skill->soundId) {
                EXPECT_NE(data->m_SoundInfo->getInfoById(skill->soundId), nullptr) << skillId;
            }
        }
        EXPECT_NE(data->m_RoleAniInfo->getInfoById(hero->roleAniId), nullptr) << id;
        EXPECT_NE(data->m_SoundInfo->getInfoById(hero->atkSoundId), nullptr) << id;
        if (hero->bulletId) {
            EXPECT_NE(data->m_BulletInfo->getInfoById(hero->bulletId), nullptr) << id;
        }
        EXPECT_TRUE(hero->rare >= 1 && hero->rare <= 5) << id;
    }
    // All 87 ids from 90004 to 90090 must belong to some hero. A set's count is 0 or 1, so a skill
    // shared by several heroes still passes.
    for (int skillId = 90004; skillId <= 90090; ++skillId) {
        EXPECT_EQ(owned.count(skillId), 1u) << skillId;
    }
}

TEST_F(SampleData, EnemiesCoverEveryActionTypeAndEnemySkill) {
    std::set<int> actions, skills;
    for (const auto& [id, enemy] : data->m_EnemyInfo->getAll()) {
        actions.insert(enemy->actionType);
        EXPECT_NE(data->m_RoleAniInfo->getInfoById(enemy->roleAniId), nullptr) << id;
        // Only action type 2 is required to name an existing bullet; for the other types the field
        // is not looked at.
        if (enemy->actionType == 2) {
            EXPECT_NE(data->m_BulletInfo->getInfoById(enemy->bulletId), nullptr) << id;
        }
        for (const auto& skill : enemy->skills) {
            EXPECT_NE(data->m_SkillInfo->getInfoById(skill.skillId), nullptr) << id;
            skills.insert(skill.skillId);
        }
    }
    // Compared as a whole set, so an unknown sixth type fails just as a missing one does. The
    // skill check below is looser and lets enemies carry ids outside its range.
    EXPECT_EQ(actions, (std::set<int>{1, 2, 3, 4, 5}));
    for (int skillId = 91001; skillId <= 91013; ++skillId) {
        EXPECT_EQ(skills.count(skillId), 1u) << skillId;
    }
    // The ids the enemy skills fire.
    EXPECT_NE(data->m_BulletInfo->getInfoById(30066), nullptr);
    // These ids are written out here because no enemy row checked above leads to them.
    for (int aoe : {40000, 40006, 40012, 40013, 40036, 40037, 40038, 40039})
        EXPECT_NE(data->m_AoeInfo->getInfoById(aoe), nullptr) << aoe;
}

TEST_F(SampleData, StagesAndDungeonsResolve) {
    EXPECT_GE(data->m_ChapterInfo->getAllChapter(1).size(), 2u);
    EXPECT_GE(data->m_ChapterInfo->getAllChapter(2).size(), 1u);
    for (int type : {1, 2}) {
        // The outer key is the chapter id and the inner one the stage id. A chapter must exist
        // under the same type as its stages, so an id found only under the other type does not
        // count.
        for (const auto& [chapterId, stages] : data->m_StageInfo->getAllStageConfigs(type)) {
            const Chapter_Info* chapter = data->m_ChapterInfo->GetChapterInfo(type, chapterId);
            ASSERT_NE(chapter, nullptr) << chapterId;
            EXPECT_FALSE(chapter->mapFile.empty());
            for (const auto& reward : chapter->reward) expectReward(reward, "chapter " + std::to_string(chapterId));
            // The label uses the row's own id and not the stage number, which may repeat from one
            // chapter to the next.
            for (const auto& [stageId, stage] : stages) expectStage(*stage, "stage " + std::to_string(stage->id));
        }
    }
    for (int type : {1, 2}) {
        for (int difficult : {1, 2, 3}) {
            // Two types with three difficulties each make six dungeons, and a missing one ends the
            // test here, since the next line dereferences the pointer.
            const StageDungeon_Info* dungeon = data->m_StageDungeonInfo->getDungeonInfo(type, difficult);
            ASSERT_NE(dungeon, nullptr) << type << "/" << difficult;
            expectStage(*dungeon, "dungeon " + std::to_string(dungeon->id));
        }
    }
}

TEST_F(SampleData, GrowthAndEconomyTables) {
    // Pairs of type and rarity. Duplicates fall together in the set, so its size counts the
    // distinct combinations, and 25 must be present however many items there are.
    std::set<std::pair<int, int>> typeAndRare;
    for (const auto& [id, equip] : data->m_EquipmentInfo->getAll()) {
        typeAndRare.insert({equip->type, equip->rare});
        EXPECT_FALSE(equip->properties.empty()) << id;
    }
    EXPECT_EQ(typeAndRare.size(), 25u);
    // The limit comes from the settings table, so raising it there without adding rows to the
    // enhance table shows up in the loop below.
    const int maxLevel = data->m_GameConfig->getInt32("EquipMaxLevel");
    for (int rare = 1; rare <= 5; ++rare) {
        // The last row's need is out of every item's reach, so a level walk ends.
        EXPECT_GE(data->m_EnhanceConfig->getNeedExp(maxLevel, rare), 1000000000) << rare;
        EXPECT_GT(data->m_HeroLevelEnhanceCfg->getLevelUpCost(rare, 1), 0);
    }
    for (int level = 1; level <= 90; ++level) {
        EXPECT_NE(data->m_PlayerLevelConfig->getInfo(level), nullptr) << level;
    }

    for (int payId : {100001, 100002, 100003, 100005, 100006, 100007})
        EXPECT_NE(data->m_PayCodeInfo->getInfoById(payId), nullptr) << payId;
    // For rows of shop 2 itemSubType is a gift id, so each must lead to a gift whose rewards are
    // checked next.
    for (const auto* pay : data->m_PayCodeInfo->getInfoByShopId(2))
        EXPECT_NE(data->m_GiftInfo->getInfoById(pay->itemSubType), nullptr) << pay->id;
    for (const auto& [id, gift] : data->m_GiftInfo->getAll())
        for (const auto& r : gift->rewards) expectReward(r, "gift " + std::to_string(id));

    for (const auto& row : data->m_GashPropInfo->getAll()) {
        // A random draw by weight needs a total above 0; a group that is missing or has only zero
        // weights could not yield an item.
        EXPECT_GT(data->m_ItemSetsConfig->getTotalWeight(row->itemSetGroupId), 0) << row->id;
        for (const auto* item : data->m_ItemSetsConfig->getItemSetById(row->itemSetGroupId))
            expectReward(item->item, "item set " + std::to_string(row->itemSetGroupId));
    }
    EXPECT_NE(data->m_SpecialItemConfig->getInfoById(1), nullptr);
    // Fatal, because with a highest level of 0 the loop below would run no checks and pass. The
    // loop takes the levels as consecutive from 1 and dereferences the record of each one.
    ASSERT_GE(data->m_VipConfig->getMaxLevel(), 1);
    for (int level = 1; level <= data->m_VipConfig->getMaxLevel(); ++level) {
        EXPECT_GT(data->m_VipConfig->getCurVipLvNeed(level), 0) << level;
        for (const auto& r : data->m_VipConfig->getInfoByLevel(level)->giftRewards) expectReward(r, "vip");
    }
}

TEST_F(SampleData, GameConfigHasEveryKeyTheGameReads) {
    auto* config = data->m_GameConfig.get();
    // An absent key reads as 0, so a value above 0 shows both that the key exists and that it is
    // usable. A setting for which 0 is a valid value does not belong in this list.
    for (const char* key :
         {"HeroMaxLevel", "EquipMaxLevel", "Restore_Story_Power", "Restore_Pvp_Power", "Restore_Tower_Power",
          "PvpPowerCost", "PvpContinueTime", "MainSkillInitCd", "DailyOneGashRefreshTime", "Gashpon_Gem_X1",
          "Gashpon_Gem_X10", "HeroTransFragNum", "XinShouGiftTimeOut", "JinJieGiftTimeOut", "ChangeNameCostGem",
          "ShopRefreshCost_Travel", "ShopRefreshCost_Pvp", "Tower_Reset_Interval", "Tower_Reset_Cost"})
        EXPECT_GT(config->getInt32(key), 0) << key;
    // Read as floats, since a fraction below 1 would be cut to 0 by an integer read.
    EXPECT_GT(config->getFloat("EnergyRecover"), 0.0f);
    EXPECT_GT(config->getFloat("EnergyRecoverAdd"), 0.0f);
    for (int star = 1; star <= 5; ++star) {
        EXPECT_GT(config->getStarUpFragCost(star), 0) << star;
        EXPECT_GT(config->getStarUpCoinCost(star), 0) << star;
    }
    for (int rare = 1; rare <= 5; ++rare) {
        EXPECT_GT(config->getUnlockCost(rare), 0) << rare;
    }
    EXPECT_FALSE(config->getShopTimePoints(1).empty());
    EXPECT_FALSE(config->getShopTimePoints(2).empty());
    EXPECT_GT(config->getPowerBuyInfo(1).second, 0);
    EXPECT_GT(config->getPowerBuyInfo(2).second, 0);
    EXPECT_GT(config->getCoinBuyInfo().second, 0);
}

TEST_F(SampleData, GuideQuestsTowerAndTexts) {
    // Each of these groups needs a step 1 to begin with; group 1 must also have steps 7 and 9,
    // checked separately below.
    for (int group : {1, 3, 5, 7, 9, 11, 13}) {
        EXPECT_NE(data->m_GuideInfo->getInfoByTypeAndStep(group, 1), nullptr);
    }
    EXPECT_NE(data->m_GuideInfo->getInfoByTypeAndStep(1, 7), nullptr);
    EXPECT_NE(data->m_GuideInfo->getInfoByTypeAndStep(1, 9), nullptr);
    for (const auto& [id, quest] : data->m_QuestInfo->getAll()) {
        // A quest without a jump may leave its scene empty.
        if (quest->hasJump) {
            EXPECT_FALSE(quest->scene.empty()) << id;
        }
        for (const auto& r : quest->rewards) expectReward(r, "quest " + std::to_string(id));
    }
    ASSERT_GT(data->m_TowerLayerInfo->size(), 0u);
    // Floors are looked up by number and must run from 1 without a gap: with three records, floors
    // 1, 2 and 3 are asked for. Every one is dereferenced at once, so the numbering is a
    // precondition of this loop.
    for (int floor = 1; floor <= int(data->m_TowerLayerInfo->size()); ++floor) {
        const TowerLayer_Info* layer = data->m_TowerLayerInfo->getInfo(floor);
        EXPECT_FALSE(layer->battleArray.empty()) << floor;
        // Two steps lead to the hero: the floor lists tower hero ids, and each of those records
        // names a heroId in the ordinary hero table.
        for (int towerHeroId : layer->battleArray) {
            const TowerHero_Info* hero = data->m_TowerHeroInfo->getInfo(towerHeroId);
            ASSERT_NE(hero, nullptr) << floor;
            EXPECT_NE(data->m_HeroInfo->getInfoById(hero->heroId), nullptr) << floor;
        }
        for (const auto& r : layer->rewards) expectReward(r, "floor " + std::to_string(floor));
    }
    EXPECT_FALSE(data->m_PreloadConfig->getPlistLoadGroup(1).empty());
    EXPECT_FALSE(data->m_PreloadConfig->getSpineLoadGroup(1).empty());
    EXPECT_FALSE(data->m_PreloadConfig->getSoundLoadGroup(1).empty());
    EXPECT_FALSE(data->m_ForbiddenWordInfo->getAll().empty());
    EXPECT_FALSE(data->m_TipsInfo->getRandomTip().empty());
}

} // namespace
