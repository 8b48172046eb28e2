// The reading rules all tables share, shown through the tables that use them.

#include <gtest/gtest.h>

#include "Classes/Data/QMDataManager.h"
#include "TableFolder.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

namespace {

// Writes small table files into the test's own folder, loads them through QMDataManager and checks
// the records, the lookups for absent ids and the log. The tests load a single table where one
// reader is enough, and run preLoad where several files must be read together. folder is declared
// before data, so it is constructed before the first getInstance call. A log capture is created
// before the load whose messages it has to hold.
class ReadingRules : public ::testing::Test {
protected:
    TableFolder folder;
    QMDataManager* data = QMDataManager::getInstance();
};

// One field of one hero row with the value it must read as. The member pointer lets a single loop
// check different fields, but its type limits the cases to int fields; float, flag and text fields
// have their own test.
struct KindCase {
    const char* name;
    const char* row; // one hero row
    int Hero_Info::*intField;
    int expected;
};

TEST_F(ReadingRules, ValueKindsOfIntegerAndWholeFields) {
    // Integer and whole fields differ in what they are shown to accept, yet both cut toward zero:
    // 500.9 gives 500, 12.9 gives 12, and -0.5 gives 0 where rounding down would give -1. A quoted
    // "500" is not converted and reads as 0, the same as a missing field. 1e20 does not fit an int
    // and stops at 2147483647, the largest one.
    const KindCase cases[] = {
        {"integer", R"({"id":1,"hp":500})", &Hero_Info::hp, 500},
        {"integer given a decimal truncates", R"({"id":1,"hp":500.9})", &Hero_Info::hp, 500},
        {"integer missing", R"({"id":1})", &Hero_Info::hp, 0},
        {"integer given a string", R"({"id":1,"hp":"500"})", &Hero_Info::hp, 0},
        {"whole from a decimal", R"({"id":1,"magicArmor":12.9})", &Hero_Info::magicArmor, 12},
        {"whole toward zero", R"({"id":1,"magicArmor":-0.5})", &Hero_Info::magicArmor, 0},
        {"whole from an integer", R"({"id":1,"physicsArmor":7})", &Hero_Info::physicsArmor, 7},
        {"whole beyond int range", R"({"id":1,"physicsArmor":1e20})", &Hero_Info::physicsArmor, 2147483647},
    };
    for (const auto& c : cases) {
        // The row is wrapped in brackets because a table file must have an array as its root.
        folder.write("data/SD_Hero.json", std::string("[") + c.row + "]");
        // All cases share id 1, so this load has to replace the row of the previous case. The
        // pointer is looked up again after each load and not kept across loads.
        data->m_HeroInfo->load();
        const Hero_Info* hero = data->m_HeroInfo->getInfoById(1);
        ASSERT_NE(hero, nullptr) << c.name;
        EXPECT_EQ(hero->*(c.intField), c.expected) << c.name;
    }
}

TEST_F(ReadingRules, NumbersFlagsAndTexts) {
    // Row 1 gives a float field an integer and a flag the number 2; row 2 leaves its texts out;
    // row 3 puts a text where a number belongs and a number where a text belongs. Wrong kinds give
    // 0 or an empty text, and the row itself is kept.
    folder.write("data/SD_Bullet.json",
                 R"([{"id":1,"speed":600,"isOBB":2,"bulletAniName":"b1"},
                     {"id":2,"speed":12.5,"isOBB":0},
                     {"id":3,"speed":"fast","isOBB":true,"bulletAniName":5}])");
    data->m_BulletInfo->load();
    const Bullet_Info* a = data->m_BulletInfo->getInfoById(1);
    const Bullet_Info* b = data->m_BulletInfo->getInfoById(2);
    const Bullet_Info* c = data->m_BulletInfo->getInfoById(3);
    // The three pointers are checked together before any of them is dereferenced below.
    ASSERT_TRUE(a && b && c);
    EXPECT_FLOAT_EQ(a->speed, 600.0f);
    EXPECT_TRUE(a->isOBB);
    EXPECT_EQ(a->bulletAniName, "b1");
    EXPECT_FLOAT_EQ(b->speed, 12.5f);
    EXPECT_FALSE(b->isOBB);
    EXPECT_EQ(b->hitAniName, ""); // missing text
    EXPECT_FLOAT_EQ(c->speed, 0.0f);
    EXPECT_EQ(c->bulletAniName, ""); // a number where text belongs
}

TEST_F(ReadingRules, FirstRecordOfAnIdWinsAndReloadReplaces) {
    // Two rows share id 1 with different names, so the name that comes back tells which row was
    // kept.
    folder.write("data/SD_Sound.json", R"([{"id":1,"fileName":"first"},{"id":1,"fileName":"second"},{"id":2}])");
    data->m_SoundInfo->load();
    ASSERT_NE(data->m_SoundInfo->getInfoById(1), nullptr);
    EXPECT_EQ(data->m_SoundInfo->getInfoById(1)->fileName, "first");

    // The second file has none of the earlier ids. A load that only added rows would still find id
    // 1 and give a size of 3 instead of 1.
    folder.write("data/SD_Sound.json", R"([{"id":3,"fileName":"third"}])");
    data->m_SoundInfo->load();
    EXPECT_EQ(data->m_SoundInfo->getInfoById(1), nullptr);
    EXPECT_EQ(data->m_SoundInfo->size(), 1u);
}

TEST_F(ReadingRules, BrokenFilesLeaveTheTableEmptyWithALoggedReason) {
    struct Case {
        const char* name;
        const char* text;
        // Text the log must contain, or null when the load must log nothing at all: an empty array
        // is a valid table without rows.
        const char* logged;
    };
    const Case cases[] = {
        {"empty array", "[]", nullptr},
        {"empty file", "", "missing or empty"},
        {"not JSON", "[{\"id\":1,", "not valid JSON"},
        {"root not an array", R"({"id":1})", "not an array"},
    };
    for (const auto& c : cases) {
        // A good row is loaded first, so a size of 0 afterwards shows that the failed load cleared
        // the table and not that it was empty all along.
        folder.write("data/SD_Sound.json", R"([{"id":9}])");
        data->m_SoundInfo->load();
        folder.write("data/SD_Sound.json", c.text);
        // Created after the good load, so the check for an empty log concerns the second load
        // alone.
        engine::LogCapture log;
        data->m_SoundInfo->load();
        EXPECT_EQ(data->m_SoundInfo->size(), 0u) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.name;
        }
    }
}

TEST_F(ReadingRules, RowsThatAreNotObjectsAreSkippedAlone) {
    // Rows are counted from 0 in the log: the number 7 is row 1 and the text "x" is row 2. The
    // object after them must still load, so a bad row does not end the reading.
    folder.write("data/SD_Sound.json", R"([{"id":1},7,"x",{"id":2}])");
    engine::LogCapture log;
    data->m_SoundInfo->load();
    EXPECT_NE(data->m_SoundInfo->getInfoById(1), nullptr);
    EXPECT_NE(data->m_SoundInfo->getInfoById(2), nullptr);
    EXPECT_TRUE(log.contains("data/SD_Sound.json: row 1 skipped"));
}

// A JSON text that does not parse costs its own row only, for every table
// whose rows carry such text; the log names the file and the row.
TEST_F(ReadingRules, MalformedEmbeddedJsonSkipsOnlyThatRow) {
    struct Case {
        const char* file;
        const char* rows;
        // Hides how each table is asked for an id. The dungeon rows are looked up in getAll
        // because getDungeonInfo takes a type and a difficulty, which these rows do not set.
        std::function<bool(QMDataManager*, int)> has;
    };
    // In every case id 2 sits at index 1 and carries the text that does not parse, between two
    // rows that must load. Where id 3 lacks the field altogether, that is no error.
    const Case cases[] = {
        {"data/SD_Skill.json", R"({"id":1,"attribute":"[{\"baseVal\":1}]"},{"id":2,"attribute":"[{"},{"id":3})",
         [](QMDataManager* d, int id) { return d->m_SkillInfo->getInfoById(id) != nullptr; }},
        {"data/SD_Equip.json", R"({"id":1,"property":"[]"},{"id":2,"property":"nope"},{"id":3,"property":""})",
         [](QMDataManager* d, int id) { return d->m_EquipmentInfo->getInfoById(id) != nullptr; }},
        {"data/SD_StageWave.json", R"({"id":1,"tmxParam":"[]"},{"id":2,"tmxParam":"[{]"},{"id":3})",
         [](QMDataManager* d, int id) { return d->m_StageWaveInfo->getWaveConfig(id) != nullptr; }},
        {"data/SD_Quest.json", R"({"id":1},{"id":2,"target":"{x"},{"id":3,"jumpTarget":""})",
         [](QMDataManager* d, int id) { return d->m_QuestInfo->getInfoById(id) != nullptr; }},
        {"data/SD_StageDungeon.json", R"({"id":1,"wave":"[1]"},{"id":2,"reward":"[{"},{"id":3})",
         [](QMDataManager* d, int id) { return d->m_StageDungeonInfo->getAll().count(id) == 1; }},
    };
    for (const auto& c : cases) {
        // Files of earlier cases stay in the folder, so the log check below includes the file
        // name; a message about another table cannot satisfy it.
        folder.write(c.file, std::string("[") + c.rows + "]");
        engine::LogCapture log;
        data->preLoad();
        EXPECT_TRUE(c.has(data, 1)) << c.file;
        EXPECT_FALSE(c.has(data, 2)) << c.file;
        EXPECT_TRUE(c.has(data, 3)) << c.file;
        EXPECT_TRUE(log.contains(std::string(c.file) + ": row 1 skipped")) << c.file;
    }
}

TEST_F(ReadingRules, ABrokenFirstFileDoesNotCostTheSecond) {
    // Three pairs of files, each with the damage in the first: one bad row in the A stages, and a
    // whole unreadable file for the A chapters and for the plist groups.
    folder.write("data/SD_StageA.json", R"([{"id":1,"chapterId":110001,"stageId":1,"wave":"[oops"},
                                            {"id":2,"chapterId":110001,"stageId":2}])");
    folder.write("data/SD_StageB.json", R"([{"id":3,"chapterId":120001,"stageId":1}])");
    folder.write("data/SD_ChapterA.json", "not json");
    folder.write("data/SD_ChapterB.json", R"([{"id":120001,"name":"hard"}])");
    folder.write("data/SD_PreLoad_Plist.json", "{");
    folder.write("data/SD_PreLoad_Sound.json", R"([{"groupId":1,"type":1,"file":"sound/music/battle.mp3"}])");
    data->preLoad();

    // Type 1 is read from the A file and type 2 from the B file. Only the damaged row of A is
    // lost, so stage 2 of the same chapter is still found.
    EXPECT_EQ(data->m_StageInfo->getStageInfo(1, 110001, 1), nullptr);
    EXPECT_NE(data->m_StageInfo->getStageInfo(1, 110001, 2), nullptr);
    EXPECT_NE(data->m_StageInfo->getStageInfo(2, 120001, 1), nullptr);
    EXPECT_TRUE(data->m_ChapterInfo->getAllChapter(1).empty());
    EXPECT_NE(data->m_ChapterInfo->GetChapterInfo(2, 120001), nullptr);
    EXPECT_TRUE(data->m_PreloadConfig->getPlistLoadGroup(1).empty());
    EXPECT_EQ(data->m_PreloadConfig->getSoundLoadGroup(1).size(), 1u);
}

TEST_F(ReadingRules, UnsafeAssetNamesReadAsEmpty) {
    // One name climbs out of its folder and the other is an absolute path. Only the offending
    // field is emptied; the row and its atlasFile stay.
    folder.write("data/SD_RoleAni.json", R"([{"id":1,"jsonFile":"../../etc/passwd","atlasFile":"hero.atlas"},
                                             {"id":2,"jsonFile":"/abs/hero.json"}])");
    folder.write("data/SD_StageWave.json", R"([{"id":1,"tmxParam":"[{\"tmxName\":\"../x\"}]"},{"id":2}])");
    engine::LogCapture log;
    data->m_RoleAniInfo->load();
    data->m_StageWaveInfo->load();
    ASSERT_NE(data->m_RoleAniInfo->getInfoById(1), nullptr);
    EXPECT_EQ(data->m_RoleAniInfo->getInfoById(1)->jsonFile, "");
    EXPECT_EQ(data->m_RoleAniInfo->getInfoById(1)->atlasFile, "hero.atlas");
    EXPECT_EQ(data->m_RoleAniInfo->getInfoById(2)->jsonFile, "");
    // Inside the embedded wave text the same kind of name costs the whole row, unlike the plain
    // field above, so the lookup gives null.
    EXPECT_EQ(data->m_StageWaveInfo->getWaveConfig(1), nullptr);
    EXPECT_NE(data->m_StageWaveInfo->getWaveConfig(2), nullptr);
    EXPECT_TRUE(log.contains("not a safe asset name"));
}

TEST_F(ReadingRules, PreLoadWithoutFilesLeavesEveryTableEmpty) {
    // With nothing to read, lookups must still answer: null for records, 0 for numbers, and an
    // empty result for the random picks, which have nothing to choose from.
    data->preLoad();
    EXPECT_EQ(data->m_HeroInfo->getInfoById(10001), nullptr);
    EXPECT_EQ(data->m_StageInfo->getStageInfo(1, 110001, 1), nullptr);
    EXPECT_EQ(data->m_TowerLayerInfo->getInfo(1), nullptr);
    EXPECT_EQ(data->m_VipConfig->getMaxLevel(), 0);
    EXPECT_EQ(data->m_TipsInfo->getRandomTip(), "");
    EXPECT_TRUE(data->m_ItemSetsConfig->getRandomItem(1, 3, true).empty());
    EXPECT_EQ(data->m_GameConfig->getInt32("HeroMaxLevel"), 0);
    EXPECT_EQ(data->m_EnhanceConfig->getNeedExp(0, 1), 0);
    EXPECT_EQ(data->m_GuideInfo->getInfoByTypeAndStep(1, 1), nullptr);
}

TEST_F(ReadingRules, PreLoadTwiceKeepsExactlyTheFileRecords) {
    TableFolder::useSampleAssets();
    data->preLoad();
    const size_t heroes = data->m_HeroInfo->size();
    const size_t floors = data->m_TowerLayerInfo->size();
    // A group is a list collected from several rows, so a second load that appended to it would
    // show up as a larger count.
    const size_t plist = data->m_PreloadConfig->getPlistLoadGroup(1).size();
    data->preLoad();
    EXPECT_EQ(data->m_HeroInfo->size(), heroes);
    EXPECT_EQ(data->m_TowerLayerInfo->size(), floors);
    EXPECT_EQ(data->m_PreloadConfig->getPlistLoadGroup(1).size(), plist);
    // Without this the comparisons above would also hold for tables that stayed empty both times.
    EXPECT_GT(heroes, 0u);
}

TEST(DebugEnemyLines, DefaultsAndStoredValues) {
    TableFolder folder;
    EXPECT_EQ(QMDataManager::getInstance()->m_DebugEnemyLineOne, 520);
    EXPECT_EQ(QMDataManager::getInstance()->m_DebugEnemyLineTwo, 720);

    // The values are stored before the reset, and the instance is fetched anew after it, so the
    // lines are read from the stored settings and not from the first instance.
    engine::UserDefault::getInstance()->setIntegerForKey("DEBUG_ENEMY_AREA_LINE_ONE", 480);
    engine::UserDefault::getInstance()->setIntegerForKey("DEBUG_ENEMY_AREA_LINE_TWO", 700);
    QMDataManager::resetInstance();
    EXPECT_EQ(QMDataManager::getInstance()->m_DebugEnemyLineOne, 480);
    EXPECT_EQ(QMDataManager::getInstance()->m_DebugEnemyLineTwo, 700);
}

} // namespace
