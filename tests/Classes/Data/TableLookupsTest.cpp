// Each table's own lookups, on small fixtures that show their edges.

#include <map>

#include <gtest/gtest.h>

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMRandom.h"
#include "TableFolder.h"

namespace {

class TableLookups : public ::testing::Test {
protected:
    // Must stay declared before data: members are initialised in order, so the folder resets the
    // process state first and data then points at the manager the test will really use.
    TableFolder folder;
    QMDataManager* data = QMDataManager::getInstance();
};

// Checks that the skill list keeps three fixed places. Hero 10002 names only a main skill, so its
// missing sub skills become 0 and the list is 90007, 0, 0 rather than a list of length one. Code
// that reads a slot by index can therefore rely on the length. An unknown id gives a null pointer.
TEST_F(TableLookups, HeroSkillsInTheirSlotOrder) {
    folder.write("data/SD_Hero.json", R"([{"id":10001,"mainSkillId":90004,"subSkillId1":90005,"subSkillId2":90006},
                                          {"id":10002,"mainSkillId":90007}])");
    data->m_HeroInfo->load();
    EXPECT_EQ(data->m_HeroInfo->getInfoById(10001)->skills, (std::vector<int>{90004, 90005, 90006}));
    EXPECT_EQ(data->m_HeroInfo->getInfoById(10002)->skills, (std::vector<int>{90007, 0, 0}));
    EXPECT_EQ(data->m_HeroInfo->getInfoById(10003), nullptr);
}

TEST_F(TableLookups, EnemySkillsAndOptionalKeys) {
    // skillId is JSON text stored inside a JSON string, so it is parsed a second time after the
    // row itself. The four rows cover the key left out, an empty text, a full list and a text that
    // does not parse.
    folder.write("data/SD_Enemy.json", R"([
        {"id":1},
        {"id":2,"bulletId":30001,"skillId":""},
        {"id":3,"skillId":"[{\"skillId\":91001},{\"skillId\":91003,\"params\":[{\"idx\":2,\"baseValue\":5,\"stepValue\":1},{\"idx\":2,\"baseValue\":9},{\"idx\":1,\"baseValue\":0.5}]}]"},
        {"id":4,"skillId":"[{broken"}])");
    // The broken text of row 4 must cost only that row's skills; the load still has to deliver all
    // four enemies.
    data->m_EnemyInfo->load();
    const auto* plain = data->m_EnemyInfo->getInfoById(1);
    const auto* emptySkills = data->m_EnemyInfo->getInfoById(2);
    const auto* skilled = data->m_EnemyInfo->getInfoById(3);
    const auto* broken = data->m_EnemyInfo->getInfoById(4);
    // ASSERT leaves the test here if a row is missing, so the dereferences below never meet a null
    // pointer.
    ASSERT_TRUE(plain && emptySkills && skilled && broken);
    EXPECT_EQ(plain->bulletId, 0);
    EXPECT_TRUE(plain->skills.empty());
    EXPECT_EQ(emptySkills->bulletId, 30001);
    EXPECT_TRUE(emptySkills->skills.empty());
    ASSERT_EQ(skilled->skills.size(), 2u);
    EXPECT_EQ(skilled->skills[0].skillId, 91001);
    EXPECT_TRUE(skilled->skills[0].params.empty());
    // Skill 91003 lists idx 2 twice and idx 1 once, so three entries become two. For idx 2 the
    // pair (5, 1) stays and the later 9 is dropped; idx 1 has no stepValue, which reads as 0.
    const auto& params = skilled->skills[1].params;
    EXPECT_EQ(params.size(), 2u);
    EXPECT_EQ(params.at(2), std::make_pair(5.0f, 1.0f)); // first of a repeated idx
    EXPECT_EQ(params.at(1), std::make_pair(0.5f, 0.0f));
    EXPECT_TRUE(broken->skills.empty()); // kept, without skills
}

// A value is the base plus one step for each level above 1. With base 10 and step 2.5, level 1
// gives 10 and level 3 gives 10 + 2 * 2.5 = 15. The first argument is an index from 0, and the
// fixture has two attributes, so indexes 2 and -1 are outside and give 0.
TEST_F(TableLookups, SkillAttributesScaleWithLevelAndStayInRange) {
    folder.write("data/SD_Skill.json",
                 R"([{"id":90004,"attribute":"[{\"baseVal\":10,\"stepVal\":2.5},{\"baseVal\":1,\"stepVal\":0}]"}])");
    data->m_SkillInfo->load();
    const Skill_Info* skill = data->m_SkillInfo->getInfoById(90004);
    ASSERT_NE(skill, nullptr);
    EXPECT_FLOAT_EQ(skill->valueAt(0, 1), 10.0f);
    EXPECT_FLOAT_EQ(skill->valueAt(0, 3), 15.0f);
    // A step of 0 keeps the value at its base of 1, whatever the level.
    EXPECT_FLOAT_EQ(skill->valueAt(1, 9), 1.0f);
    EXPECT_FLOAT_EQ(skill->valueAt(2, 1), 0.0f);
    EXPECT_FLOAT_EQ(skill->valueAt(-1, 1), 0.0f);
}

// The lookup key is the pair of group and enemy. Enemy 20002 exists, but only in group 8, so
// asking for it in group 7 gives null just as the unknown group 9 does.
TEST_F(TableLookups, StageEnemiesBelongToTheirGroupOnly) {
    folder.write("data/SD_StageEnemyConfig.json", R"([{"id":1,"groupId":7,"enemyId":20001,"enemyHp":300,"enemyAtk":40},
        {"id":2,"groupId":8,"enemyId":20002},{"id":3,"groupId":7,"enemyId":20001,"enemyHp":999}])");
    data->m_StageEnemyInfo->load();
    const EnemyValue* v = data->m_StageEnemyInfo->getEnemyValue(7, 20001);
    ASSERT_NE(v, nullptr);
    // Rows 1 and 3 share group 7 and enemy 20001; the first row's 300 hp counts, not the later
    // 999.
    EXPECT_EQ(v->enemyHp, 300);
    EXPECT_FLOAT_EQ(v->enemyAtk, 40.0f);
    EXPECT_EQ(data->m_StageEnemyInfo->getEnemyValue(7, 20002), nullptr);
    EXPECT_EQ(data->m_StageEnemyInfo->getEnemyValue(9, 20001), nullptr);
}

// The next stage is the following one in the same chapter or else stage 1 of the following
// chapter, as long as both chapter ids agree when divided by 1000. Chapters 110001 and 110002 both
// give 110, so the step is allowed; 111001 gives 111, so 110002 has no successor.
TEST_F(TableLookups, NextStageStaysInsideTheThousandBlock) {
    // Row 9 repeats chapter 110001, stage 2. It must neither replace row 2 nor turn up as the
    // stage after it, or the first two cases below would return 9.
    folder.write("data/SD_StageA.json", R"([
        {"id":1,"chapterId":110001,"stageId":1},{"id":2,"chapterId":110001,"stageId":2},
        {"id":3,"chapterId":110002,"stageId":1},{"id":4,"chapterId":111001,"stageId":1},
        {"id":9,"chapterId":110001,"stageId":2}])");
    folder.write("data/SD_StageB.json", R"([{"id":5,"chapterId":120001,"stageId":1}])");
    data->m_StageInfo->load();
    // Type 1 reads the stages of SD_StageA and type 2 those of SD_StageB; both files are filled by
    // the one load call above.
    auto* stages = data->m_StageInfo.get();
    struct Case {
        int type, chapter, stage, expectedId;
    };
    // The columns are type, chapter, stage and the id expected back, where 0 stands for no next
    // stage. No fixture row has id 0, so the two meanings cannot be mixed up.
    const Case cases[] = {
        {1, 110001, 1, 2}, // next in the chapter
        {1, 110001, 2, 3}, // first stage of the next chapter
        {1, 110002, 1, 0}, // next chapter is in another thousand-block
        {1, 111001, 1, 0}, // last chapter
        {1, 110001, 7, 0}, // stage the chapter lacks
        {1, 119999, 1, 0}, // chapter that is missing
        {2, 120001, 1, 0},
    };
    for (const auto& c : cases) {
        // The result may be null, so it is turned into an id before the comparison. The chapter
        // and stage are added to the message to tell which case failed.
        const Stage_Info* next = stages->getNextStage(c.type, c.chapter, c.stage);
        EXPECT_EQ(next ? next->id : 0, c.expectedId) << c.chapter << "-" << c.stage;
    }
    EXPECT_EQ(stages->getStageInfo(1, 110001, 2)->id, 2); // first row of a (chapter, stage) wins
    // The result is counted by chapter, not by row: the five rows of SD_StageA lie in the three
    // chapters 110001, 110002 and 111001.
    EXPECT_EQ(stages->getAllStageConfigs(1).size(), 3u);
    EXPECT_EQ(stages->getAllStageConfigs(7).size(), 1u); // anything but 1 is hard
}

// Covers the texts nested in stage rows and the dungeon lookup by type and difficulty. An empty
// wave text gives no waves, while the reward text is parsed into a list with one entry.
TEST_F(TableLookups, StageAndDungeonRows) {
    folder.write("data/SD_StageA.json", R"([{"id":1,"chapterId":110001,"stageId":1,"wave":"","reward":
        "[{\"rewardId\":3,\"firstProb\":100,\"secondProb\":20}]","sceneFile":"level_1","enemyConfigId":5}])");
    // Ids 12 and 4 share type 1 and difficulty 3, with the higher id first in the file. The lookup
    // below must return row 4, so ties are settled by the lower id and not by file order.
    folder.write("data/SD_StageDungeon.json", R"([{"id":12,"type":1,"difficult":3,"wave":"[7,8]"},
        {"id":4,"type":1,"difficult":3,"name":"first by id"},{"id":21,"type":2,"difficult":1}])");
    data->m_StageInfo->load();
    data->m_StageDungeonInfo->load();
    const Stage_Info* stage = data->m_StageInfo->getStageInfo(1, 110001, 1);
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->waves.empty());
    ASSERT_EQ(stage->rewards.size(), 1u);
    EXPECT_EQ(stage->rewards[0].rewardId, 3);
    EXPECT_EQ(stage->rewards[0].secondProb, 20);
    // Copies only the StageBase part of the stage, which shows that sceneFile belongs to the part
    // shared through the base and survives without the rest of Stage_Info.
    StageBase copy = *stage;
    EXPECT_EQ(copy.sceneFile, "level_1");

    EXPECT_EQ(data->m_StageDungeonInfo->getDungeonInfo(1, 3)->name, "first by id");
    EXPECT_EQ(data->m_StageDungeonInfo->getDungeonInfo(2, 1)->id, 21);
    // Type 2 and difficulty 3 each occur in the fixture, but not in one row, so there is no match.
    EXPECT_EQ(data->m_StageDungeonInfo->getDungeonInfo(2, 3), nullptr);
}

// The first argument picks the chapter set: 2 reads SD_ChapterB, and both 1 and 0 are seen to read
// SD_ChapterA. Chapter 110001 lies only in the first set, so asking for it with type 2 gives null
// instead of falling back to the other set.
TEST_F(TableLookups, ChaptersByStoryType) {
    folder.write("data/SD_ChapterA.json",
                 R"([{"id":110001,"reward":"[{\"mainType\":5,\"subType\":2,\"count\":50}]"}])");
    folder.write("data/SD_ChapterB.json", R"([{"id":120001,"reward":""}])");
    data->m_ChapterInfo->load();
    EXPECT_EQ(data->m_ChapterInfo->getAllChapter(2).count(120001), 1u);
    EXPECT_EQ(data->m_ChapterInfo->getAllChapter(0).count(110001), 1u); // anything but 2 is normal
    ASSERT_NE(data->m_ChapterInfo->GetChapterInfo(1, 110001), nullptr);
    // The braces give mainType, subType and count in that order, so the one reward is 50 of type
    // 5, subtype 2.
    EXPECT_EQ(data->m_ChapterInfo->GetChapterInfo(1, 110001)->reward, (std::vector<Reward>{{5, 2, 50}}));
    EXPECT_TRUE(data->m_ChapterInfo->GetChapterInfo(2, 120001)->reward.empty());
    EXPECT_EQ(data->m_ChapterInfo->GetChapterInfo(2, 110001), nullptr);
}

// Place numbers arrive as text keys and are turned into integers, so different keys can meet on
// one number. Both 07 and 7 become 7, where 2001 stays and 2002 is dropped; x is not a number and
// lands on place 0.
TEST_F(TableLookups, WaveGroupsAndPlaces) {
    folder.write("data/SD_StageWave.json", R"([{"id":1,"waveInterval":8.5,"tmxParam":
        "[{\"tmxName\":\"group_1\",\"tmxParam\":{\"07\":2001,\"7\":2002,\"2\":2003,\"x\":2004}},{\"tmxName\":\"group_2\"}]"}])");
    data->m_StageWaveInfo->load();
    const Wave_Info* wave = data->m_StageWaveInfo->getWaveConfig(1);
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->waveInterval, 8.5f);
    // The second group has no tmxParam of its own. It is still kept, with no places, so the
    // positions of the groups match the list in the file.
    ASSERT_EQ(wave->groups.size(), 2u);
    EXPECT_EQ(wave->groups[0].tmxName, "group_1");
    EXPECT_EQ(wave->groups[0].places, (std::map<int, int>{{0, 2004}, {2, 2003}, {7, 2001}}));
    EXPECT_TRUE(wave->groups[1].places.empty());
}

// The first argument is the row's position counted from 0, while the second picks the numbered
// column counted from 1. So getCostCoin(2, 4) reads costCoin4 of the third row, which is 300. A
// position or rarity outside the table gives 0.
TEST_F(TableLookups, EnhancementRowsByRarityAndPosition) {
    folder.write("data/SD_EquipEnhance.json", R"([
        {"needExp1":10,"costCoin4":100},{"needExp1":20,"costCoin4":200},{"needExp1":30,"costCoin4":300,"expValue2":9}])");
    data->m_EnhanceConfig->load();
    auto* enhance = data->m_EnhanceConfig.get();
    EXPECT_EQ(enhance->getCostCoin(2, 4), 300);
    EXPECT_EQ(enhance->getNeedExp(0, 1), 10);
    EXPECT_EQ(enhance->getExpValue(2, 2), 9);
    // The row count is the same for all five rarities, although the fixture fills only some of
    // their columns: it counts rows, not the values present.
    for (int rare = 1; rare <= 5; ++rare) {
        EXPECT_EQ(enhance->getRowCount(rare), 3u);
    }
    // Outside the rows, and rarities the table does not have.
    EXPECT_EQ(enhance->getNeedExp(3, 1), 0);
    EXPECT_EQ(enhance->getNeedExp(-1, 1), 0);
    // Columns run from 1 to 5, so 6 and 0 are the first values beyond each end. Row 0 itself
    // exists, which leaves the rarity as the only reason for the 0.
    EXPECT_EQ(enhance->getCostCoin(0, 6), 0);
    EXPECT_EQ(enhance->getCostCoin(0, 0), 0);
}

// Each level costs one hundred times its number in column 3, so a lookup shifted by one row shows
// up as a wrong cost.
TEST_F(TableLookups, HeroLevelUpCost) {
    std::string rows = "[";
    // Builds ten row objects. The comma goes before each row but the first, since JSON allows none
    // after the last element.
    for (int lv = 1; lv <= 10; ++lv)
        rows += (lv > 1 ? "," : "") + std::string("{\"lv\":") + std::to_string(lv) +
            ",\"costCoin3\":" + std::to_string(lv * 100) + "}";
    folder.write("data/SD_HeroLevelEnhance.json", rows + "]");
    data->m_HeroLevelEnhanceCfg->load();
    auto* cfg = data->m_HeroLevelEnhanceCfg.get();
    // Here the level is the one the hero leaves: going from 1 to 2 costs 100 and from 9 to 10
    // costs 900.
    for (int lv = 1; lv <= 9; ++lv) {
        EXPECT_EQ(cfg->getLevelUpCost(3, lv), lv * 100) << lv;
    }
    // Row 10 does hold a cost of 1000, but there is no eleventh level to reach, so the answer is
    // 0. Levels 0 and -5 and the unknown rarity 9 give 0 too.
    EXPECT_EQ(cfg->getLevelUpCost(3, 10), 0);
    EXPECT_EQ(cfg->getLevelUpCost(3, 0), 0);
    EXPECT_EQ(cfg->getLevelUpCost(3, -5), 0);
    EXPECT_EQ(cfg->getLevelUpCost(9, 1), 0);
}

// The file order 12, 3, 7 for shop 1 must come back as 3, 7, 12, without id 5 of shop 2. An
// unknown shop gives an empty list, so callers can loop over the result without a check.
TEST_F(TableLookups, PayCodesByShopSortedById) {
    folder.write("data/SD_PayCode.json",
                 R"([{"id":12,"shopId":1},{"id":3,"shopId":1},{"id":5,"shopId":2},{"id":7,"shopId":1}])");
    data->m_PayCodeInfo->load();
    std::vector<int> ids;
    for (const auto* row : data->m_PayCodeInfo->getInfoByShopId(1)) ids.push_back(row->id);
    EXPECT_EQ(ids, (std::vector<int>{3, 7, 12}));
    EXPECT_TRUE(data->m_PayCodeInfo->getInfoByShopId(9).empty());
}

// The argument is the row's place counted from 1, not its level field. The rows carry levels 5, 6
// and 7 but are reached as 1, 2 and 3, and the highest level is 3, the number of rows. Places 0
// and 4 are outside and give null or 0.
TEST_F(TableLookups, VipLevelsArePositional) {
    folder.write("data/SD_VipConfig.json", R"([{"level":5,"pointLine":60,"desc":"{#FF0000|VIP}{hh}x"},
        {"level":6,"pointLine":240},{"level":7,"pointLine":540}])");
    data->m_VipConfig->load();
    auto* vip = data->m_VipConfig.get();
    EXPECT_EQ(vip->getMaxLevel(), 3);
    EXPECT_EQ(vip->getInfoByLevel(1)->level, 5);
    // The text splits into the coloured VIP part, the hh part and the plain x that follows them.
    EXPECT_EQ(vip->getInfoByLevel(1)->descParts.size(), 3u);
    EXPECT_EQ(vip->getInfoByLevel(0), nullptr);
    EXPECT_EQ(vip->getInfoByLevel(4), nullptr);
    EXPECT_EQ(vip->getVipNeed(0), 0);
    EXPECT_EQ(vip->getVipNeed(4), 0);
    EXPECT_EQ(vip->getCurVipLvNeed(1), 60);
    // This is the distance from the previous row's pointLine: 540 - 240 = 300. The first row has
    // nothing before it, so its full 60 counts.
    EXPECT_EQ(vip->getCurVipLvNeed(3), 300);
}

TEST_F(TableLookups, WeightedDraws) {
    folder.write("data/SD_ItemSelectSet.json", R"([
        {"groupId":1,"itemType":6,"itemSubType":10001,"num":1,"weight":1},
        {"groupId":1,"itemType":6,"itemSubType":10002,"num":1,"weight":3},
        {"groupId":2,"itemType":5,"itemSubType":1,"num":100,"weight":0},
        {"groupId":3,"itemType":5,"itemSubType":1,"num":100,"weight":0},
        {"groupId":3,"itemType":7,"itemSubType":10003,"num":5,"weight":2}])");
    data->m_ItemSetsConfig->load();
    auto* sets = data->m_ItemSetsConfig.get();
    // The group's weights add up, 1 + 3 = 4, so the first item has one chance in four and the
    // second three in four. An unknown group totals 0.
    EXPECT_EQ(sets->getTotalWeight(1), 4);
    EXPECT_EQ(sets->getTotalWeight(42), 0);
    // A fixed seed makes the draws below the same on each run, so the statistical check cannot
    // fail now and then.
    QMRandom::seed(7);

    // With false as the last argument a drawn row is not put back. Group 1 has two rows, so asking
    // for three gives two different items and then stops.
    auto once = sets->getRandomItem(1, 3, false);
    ASSERT_EQ(once.size(), 2u);
    EXPECT_NE(once[0].item.subType, once[1].item.subType);

    std::map<int, int> seen;
    for (const auto& drawn : sets->getRandomItem(1, 4000, true)) ++seen[drawn.item.subType];
    EXPECT_EQ(seen[10001] + seen[10002], 4000);
    // About 1000 and 3000 draws are expected, a ratio of 3. The random spread of that ratio over
    // 4000 draws is roughly 0.1, so 0.4 leaves room for chance and still catches wrong weights.
    EXPECT_NEAR(double(seen[10002]) / seen[10001], 3.0, 0.4);

    // Weight 0 never comes; a group without weight, or without rows, gives nothing.
    for (const auto& drawn : sets->getRandomItem(3, 50, true)) {
        EXPECT_EQ(drawn.item.subType, 10003);
    }
    EXPECT_TRUE(sets->getRandomItem(2, 3, true).empty());
    EXPECT_TRUE(sets->getRandomItem(42, 3, true).empty());
    // Only one of the two rows in group 3 has a weight. Once it is taken without being put back
    // nothing can follow, so five requested draws end with one.
    EXPECT_EQ(sets->getRandomItem(3, 5, false).size(), 1u);
}

// Weights come from the file: sums beyond the int range saturate instead of
// wrapping to a negative total, and a weight below 0 counts as 0.
TEST_F(TableLookups, WeightSumsSaturateAndNegativeWeightsNeverCome) {
    // Group 1 adds up to 4294967294, about twice what an int can hold. In group 2 the negative
    // weight must count as 0; taken as it stands it would leave 5 - 2147483647, far below zero.
    folder.write("data/SD_ItemSelectSet.json", R"([
        {"groupId":1,"itemType":6,"itemSubType":10001,"num":1,"weight":2147483647},
        {"groupId":1,"itemType":6,"itemSubType":10002,"num":1,"weight":2147483647},
        {"groupId":2,"itemType":6,"itemSubType":10003,"num":1,"weight":-2147483647},
        {"groupId":2,"itemType":6,"itemSubType":10004,"num":1,"weight":5}])");
    data->m_ItemSetsConfig->load();
    auto* sets = data->m_ItemSetsConfig.get();
    EXPECT_EQ(sets->getTotalWeight(1), 2147483647);
    EXPECT_EQ(sets->getTotalWeight(2), 5);
    QMRandom::seed(3);
    // The capped total must still be usable for drawing: each of the 20 requested draws has to
    // yield a row.
    EXPECT_EQ(sets->getRandomItem(1, 20, true).size(), 20u);
    for (const auto& drawn : sets->getRandomItem(2, 50, true)) EXPECT_EQ(drawn.item.subType, 10004);

    // The same rules for the gacha table. Adding 10 passes the int limit, and the -4 after it must
    // not pull a capped sum down to 2147483643.
    folder.write("data/SD_GashProb.json", R"([{"id":1,"itemSetGroupId":1,"weight":2147483647},
        {"id":2,"itemSetGroupId":2,"weight":10},{"id":3,"itemSetGroupId":2,"weight":-4}])");
    data->m_GashPropInfo->load();
    EXPECT_EQ(data->m_GashPropInfo->getTotalWeight(), 2147483647);
}

TEST_F(TableLookups, GachaTotalWeight) {
    folder.write("data/SD_GashProb.json",
                 R"([{"id":1,"itemSetGroupId":1,"weight":5},{"id":2,"itemSetGroupId":2,"weight":35}])");
    data->m_GashPropInfo->load();
    EXPECT_EQ(data->m_GashPropInfo->getTotalWeight(), 40);
    // A second load of the same file must start the sum afresh. If it went on from the old total
    // the result would be 80.
    data->m_GashPropInfo->load();
    EXPECT_EQ(data->m_GashPropInfo->getTotalWeight(), 40);
}

// Steps are found by their number, not by their place in the file. Group 1 has the steps 1, 2, 3
// and 5, so 5 is its end and asking for step 4 gives null.
TEST_F(TableLookups, GuideEndsAndResumePoints) {
    folder.write("data/SD_Guide.json", R"([
        {"groupId":1,"step":1},{"groupId":1,"step":2,"isResumePoint":1},{"groupId":1,"step":3},
        {"groupId":1,"step":5,"isResumePoint":1,"posX":10,"posY":20,"sizeX":30,"sizeY":40,"tipTxt":"tap"},
        {"groupId":3,"step":1},{"groupId":3,"step":2}])");
    data->m_GuideInfo->load();
    auto* guide = data->m_GuideInfo.get();
    EXPECT_TRUE(guide->isEndPoint(1, 5));
    EXPECT_FALSE(guide->isEndPoint(1, 3));
    // An unknown group counts as ended, so a guide without rows does not wait for a step that
    // never comes.
    EXPECT_TRUE(guide->isEndPoint(9, 1));
    // The search starts at the given step itself and returns a step number. From 3 it passes on to
    // 5, while from 2 it stays at 2. Group 3 has no resume point, and like the unknown group 9 it
    // gives 0.
    EXPECT_EQ(guide->getNextResumePointIndex(1, 3), 5);
    EXPECT_EQ(guide->getNextResumePointIndex(1, 2), 2);
    EXPECT_EQ(guide->getNextResumePointIndex(3, 1), 0);
    EXPECT_EQ(guide->getNextResumePointIndex(9, 1), 0);
    const Guide_Info* step = guide->getInfoByTypeAndStep(1, 5);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->pos, engine::Vec2(10, 20));
    EXPECT_EQ(step->size.width, 30.0f);
    EXPECT_EQ(step->tipTxt, "tap");
    EXPECT_EQ(guide->getInfoByTypeAndStep(1, 4), nullptr);
}

// The number to reach depends on the target's type. Type 1 gives 1 although its args hold 30,
// while type 2 takes the first of its args, so quest 2 needs 30. With no args or an empty text the
// target is 0.
TEST_F(TableLookups, QuestTargetsAndJumps) {
    folder.write("data/SD_Quest.json", R"([
        {"id":1,"target":"{\"type\":1,\"args\":[30]}","jumpTarget":"{\"scene\":\"WorldMapScene\",\"args\":[1,110001,2]}"},
        {"id":2,"target":"{\"type\":2,\"args\":[30]}","jumpTarget":""},
        {"id":3,"target":"{\"type\":2,\"args\":[]}"},
        {"id":4,"target":"","reward":"[{\"mainType\":5,\"subType\":1,\"count\":10}]"}])");
    data->m_QuestInfo->load();
    auto* quests = data->m_QuestInfo.get();
    EXPECT_EQ(quests->getInfoById(1)->target, 1);
    EXPECT_TRUE(quests->getInfoById(1)->hasJump);
    EXPECT_EQ(quests->getInfoById(1)->scene, "WorldMapScene");
    EXPECT_EQ(quests->getInfoById(1)->args, (std::vector<int>{1, 110001, 2}));
    EXPECT_EQ(quests->getInfoById(2)->target, 30);
    // An empty jumpTarget leaves hasJump false and the scene name empty, so hasJump tells whether
    // the scene and args can be used.
    EXPECT_FALSE(quests->getInfoById(2)->hasJump);
    EXPECT_EQ(quests->getInfoById(2)->scene, "");
    EXPECT_EQ(quests->getInfoById(3)->target, 0);
    EXPECT_EQ(quests->getInfoById(4)->target, 0);
    EXPECT_EQ(quests->getInfoById(4)->rewards, (std::vector<Reward>{{5, 1, 10}}));
}

// Floors are numbered from 1 by their place in the file; their ids 50 to 52 play no part in the
// lookup. Floors 0 and 4 are outside the three rows and give null.
TEST_F(TableLookups, TowerFloorsByPosition) {
    folder.write("data/SD_TowerLayer.json", R"([{"id":50,"battleArray":"[3,4]","rewards":""},
        {"id":51,"battleArray":"oops"},{"id":52,"battleArray":"[]","rewards":"[{\"mainType\":5,\"subType\":3,\"count\":20}]"}])");
    folder.write("data/SD_TowerHero.json", R"([{"id":3,"heroId":10001,"crit":0.1}])");
    data->m_TowerLayerInfo->load();
    data->m_TowerHeroInfo->load();
    auto* floors = data->m_TowerLayerInfo.get();
    EXPECT_EQ(floors->getInfo(1)->id, 50);
    EXPECT_EQ(floors->getInfo(1)->battleArray, (std::vector<int>{3, 4}));
    // Dropping the row with the unreadable battleArray would move id 52 down to floor 2 and so
    // change each floor after it.
    EXPECT_EQ(floors->getInfo(2)->id, 51); // kept in place, without defenders
    EXPECT_TRUE(floors->getInfo(2)->battleArray.empty());
    EXPECT_EQ(floors->getInfo(3)->rewards.size(), 1u);
    EXPECT_EQ(floors->getInfo(0), nullptr);
    EXPECT_EQ(floors->getInfo(4), nullptr);
    // The key is the row's own id, 3, and not its heroId of 10001.
    EXPECT_FLOAT_EQ(data->m_TowerHeroInfo->getInfo(3)->crit, 0.1f);
}

// Rows are collected by groupId for each of the three files. Group 1 keeps its plist rows in file
// order, a then c, although a row of group 2 lies between them. An unknown group gives an empty
// list.
TEST_F(TableLookups, PreloadGroups) {
    folder.write("data/SD_PreLoad_Plist.json",
                 R"([{"groupId":1,"plistFile":"ui/a.plist"},{"groupId":2,"plistFile":"ui/b.plist"},
        {"groupId":1,"plistFile":"ui/c.plist"}])");
    folder.write("data/SD_PreLoad_Spine.json", R"([{"groupId":1,"jsonFile":"spine/role/hero_01.json"}])");
    folder.write("data/SD_PreLoad_Sound.json", R"([{"groupId":1,"type":2,"file":"sound/sound/hit.mp3"}])");
    data->m_PreloadConfig->load();
    auto& group = data->m_PreloadConfig->getPlistLoadGroup(1);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[1]->plistFile, "ui/c.plist");
    EXPECT_EQ(data->m_PreloadConfig->getSpineLoadGroup(1).size(), 1u);
    EXPECT_EQ(data->m_PreloadConfig->getSoundLoadGroup(1)[0]->type, 2);
    EXPECT_TRUE(data->m_PreloadConfig->getSoundLoadGroup(5).empty());
}

// A word counts wherever it stands inside the name, as GM does in SuperGMan. Upper and lower case
// differ, so gm passes. Searching for the bytes also works for the Chinese words.
TEST_F(TableLookups, ForbiddenWordsMatchInsideNames) {
    folder.write("data/SD_ForbiddenWord.json", R"([{"ForbiddenWord":"GM"},{"ForbiddenWord":"管理员"}])");
    data->m_ForbiddenWordInfo->load();
    auto* words = data->m_ForbiddenWordInfo.get();
    EXPECT_TRUE(words->isCotainWord("SuperGMan"));
    EXPECT_TRUE(words->isCotainWord("我是管理员"));
    EXPECT_FALSE(words->isCotainWord("gm"));
    EXPECT_FALSE(words->isCotainWord("勇者"));

    folder.write("data/SD_ForbiddenWord.json", R"([{"ForbiddenWord":""}])");
    // Loading fills the same table object again, so the pointer in words remains usable.
    data->m_ForbiddenWordInfo->load();
    EXPECT_TRUE(words->isCotainWord("anyone"));
}

// Lines are cut at the newline character alone, so the carriage return of a Windows line end stays
// part of the text. The empty second line is dropped, and the last line counts although no newline
// ends it.
TEST_F(TableLookups, TipsAreLinesWithoutBlanks) {
    folder.write("data/Tips.txt", "first\n\nsecond\r\nthird");
    data->m_TipsInfo->load();
    EXPECT_EQ(data->m_TipsInfo->getAll(), (std::vector<std::string>{"first", "second\r", "third"}));
    QMRandom::seed(3);
    std::string tip = data->m_TipsInfo->getRandomTip();
    // The check accepts each of the three lines, so it does not depend on which one the seeded
    // generator picks.
    EXPECT_TRUE(tip == "first" || tip == "second\r" || tip == "third");
}

// Values are stored as text and turned into numbers or structures by the getter that is asked.
// Missing keys and texts without a number give 0 or an empty result, so callers get no separate
// sign that a key was absent.
TEST_F(TableLookups, GameConfigGetters) {
    folder.write("data/SD_GameConfig.json", R"([
        {"key":"HeroMaxLevel","value":"60"},{"key":"HeroMaxLevel","value":"99"},
        {"key":"Trailing","value":"  60abc"},{"key":"Letters","value":"abc"},{"key":"Huge","value":"99999999999"},
        {"key":"Negative","value":"-12"},{"key":"EnergyRecover","value":"0.25"},
        {"key":"StarUpCost_3","value":"50"},{"key":"StarUpCoinCost_3","value":"50000"},
        {"key":"ShopRefreshTime","value":"[{\"type\":1,\"time\":[0,43200]}]"},
        {"key":"BuyPower_Story_Config","value":"{\"cost\":50,\"power\":120}"},
        {"key":"UnlockHeroCost","value":"[10,30,80]"},
        {"key":"BuyCoin_Config","value":"{\"cost\":10,\"coin\":10000}"}])");
    data->m_GameConfig->load();
    auto* config = data->m_GameConfig.get();
    struct Case {
        const char* key;
        int expected;
    };
    // HeroMaxLevel occurs twice and the first value, 60, stays. Trailing skips the leading blanks
    // and stops at the first letter. Huge does not fit an int and is held at its upper limit,
    // while getInt64 below returns it whole.
    const Case ints[] = {{"HeroMaxLevel", 60}, {"Trailing", 60},     {"Letters", 0},
                         {"Missing", 0},       {"Huge", 2147483647}, {"Negative", -12}};
    for (const auto& c : ints) {
        EXPECT_EQ(config->getInt32(c.key), c.expected) << c.key;
    }
    EXPECT_EQ(config->getInt64("Huge"), 99999999999LL);
    EXPECT_FLOAT_EQ(config->getFloat("EnergyRecover"), 0.25f);
    EXPECT_FLOAT_EQ(config->getFloat("Letters"), 0.0f);
    EXPECT_EQ(config->getString("Missing"), "");
    // The star is joined to the end of the key, so 3 reads StarUpCost_3 here and StarUpCoinCost_3
    // on the next line.
    EXPECT_EQ(config->getStarUpFragCost(3), 50);
    EXPECT_EQ(config->getStarUpCoinCost(3), 50000);

    EXPECT_EQ(config->getShopTimePoints(1), (std::vector<int>{0, 43200}));
    EXPECT_TRUE(config->getShopTimePoints(2).empty());
    EXPECT_EQ(config->getPowerBuyInfo(1), std::make_pair(50, 120));
    EXPECT_EQ(config->getPowerBuyInfo(2), std::make_pair(0, 0)); // key missing
    // Counted from 1, so the third entry of [10,30,80] is 80, and both 4 and 0 are outside the
    // list.
    EXPECT_EQ(config->getUnlockCost(3), 80);
    EXPECT_EQ(config->getUnlockCost(4), 0);
    EXPECT_EQ(config->getUnlockCost(0), 0);
    EXPECT_EQ(config->getCoinBuyInfo(), std::make_pair(10, 10000));

    // The new file has one changed key and none of the others. Anything kept from the first load
    // would show up below as the old 10 and 10000 or as shop times that should be gone.
    folder.write("data/SD_GameConfig.json", R"([{"key":"BuyCoin_Config","value":"{\"cost\":20,\"coin\":30000}"}])");
    data->m_GameConfig->load();
    EXPECT_EQ(config->getCoinBuyInfo(), std::make_pair(20, 30000));
    EXPECT_TRUE(config->getShopTimePoints(1).empty());
}

} // namespace
