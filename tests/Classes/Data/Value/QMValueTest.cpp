// Hero and equipment values from small record fixtures: what the formulas give once the
// rows, the levels and the worn pieces are put together.

#include <gtest/gtest.h>

#include <climits>

#include "support/ProcessState.h"
#include "Classes/Data/Value/QMEquipmentValue.h"
#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Data/Value/ValueTables.h"
#include "Classes/Data/QMEnhanceConfig.h"
#include "Classes/Data/QMGameConfig.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "struct.pb.h"

using VevovOveDede::HttpMessage::PBEquip;
using VevovOveDede::HttpMessage::PBHero;
using VevovOveDede::HttpMessage::PBStageRecord;

namespace {
// The fixed fields (hero 7, locked, time 1234) differ from protobuf's zero and false defaults, so
// a field that is not copied into the value shows up as a failed check.
PBEquip makeEquip(const std::string& uid, int equipId, int level, int exp = 0) {
    PBEquip e;
    e.set_uid(uid);
    e.set_equipid(equipId);
    e.set_heroid(7);
    e.set_level(level);
    e.set_exp(exp);
    e.set_islock(true);
    e.set_gottime(1234);
    return e;
}

// The value's source field keeps the address of e, so a test that reads it must pass a named
// record and not a temporary.
QMEquipmentValue valueOf(const PBEquip& e) {
    QMEquipmentValue v;
    v.setInfo(&e);
    return v;
}

// Queues the standard tables without loading them: a test calls m_files.load() itself and can add
// or replace tables first. The energy test relies on this to read the config before any values are
// there.
class ValueTest : public ::testing::Test {
protected:
    // Runs after m_files is constructed, so the reset can undo the search path its constructor
    // set; load() sets that path again before it reads.
    void SetUp() override {
        enginetest::resetProcessState();
        valuetest::standardTables(m_files);
    }
    // Runs before m_files is destroyed, so the singletons are reset while the table folder still
    // exists.
    void TearDown() override { enginetest::resetProcessState(); }

    // Looked up anew on every call, so no test carries a table reference across a reset or a load.
    static const QMEnhanceConfig& enhance() { return *QMDataManager::getInstance()->m_EnhanceConfig; }
    static const QMGameConfig& config() { return *QMDataManager::getInstance()->m_GameConfig; }

    valuetest::TableFiles m_files;
};

TEST_F(ValueTest, EquipmentValueCopiesTheRecordAndScalesPropertiesByLevel) {
    m_files.load();
    const PBEquip e = makeEquip("u1", 101, 5, 321);
    const QMEquipmentValue v = valueOf(e);
    EXPECT_EQ(v.uid, "u1");
    EXPECT_EQ(v.heroId, 7);
    EXPECT_EQ(v.level, 5);
    EXPECT_EQ(v.exp, 321);
    EXPECT_TRUE(v.isLock);
    EXPECT_EQ(v.gotTime, 1234);
    EXPECT_EQ(v.source, &e);
    ASSERT_NE(v.row, nullptr);
    EXPECT_EQ(v.row->id, 101);
    // Row 101 lists hp, physical attack and magic attack, and the value keeps them in the row's
    // order, which the indexes below depend on.
    ASSERT_EQ(v.properties.size(), 3u);
    EXPECT_EQ(v.properties[0].type, EquipPropType::Hp);
    EXPECT_FLOAT_EQ(v.properties[0].base, 10.9f);
    EXPECT_FLOAT_EQ(v.properties[0].value, QMUpgradeFunc::calEquipmentValue(5, EquipPropType::Hp, 10.9f));
    EXPECT_FLOAT_EQ(v.properties[1].value, 75.0f); // 50 + 50 x 5 x 0.1
    EXPECT_EQ(v.properties[2].type, EquipPropType::MagicAttack);

    // A copy is a full value: the property list comes along.
    const QMEquipmentValue copy = v;
    EXPECT_EQ(copy.properties.size(), 3u);
    EXPECT_EQ(copy.row, v.row);
}

TEST_F(ValueTest, EquipmentEnhanceFiguresFollowLevelAndRarity) {
    m_files.load();
    // The level picks the enhance row, counting from 0, and the rarity picks the column: at level
    // 2 a rarity 1 weapon reads needExp1 300 and expValue1 7 from the third row.
    EXPECT_EQ(valueOf(makeEquip("a", 101, 0)).getNeedExp(), 100);
    EXPECT_EQ(valueOf(makeEquip("a", 101, 2)).getNeedExp(), 300);
    EXPECT_EQ(valueOf(makeEquip("a", 101, 2)).getExpValue(), 7);
    EXPECT_EQ(valueOf(makeEquip("a", 101, 3)).getCostCoin(), 40);
    // An id without a row: no properties, and nothing to enhance against.
    const QMEquipmentValue orphan = valueOf(makeEquip("b", 999, 2));
    EXPECT_EQ(orphan.row, nullptr);
    EXPECT_TRUE(orphan.properties.empty());
    EXPECT_EQ(orphan.getNeedExp(), 0);
    EXPECT_EQ(orphan.getCostCoin(), 0);
}

TEST_F(ValueTest, EmptyValuesAreEmpty) {
    const QMEquipmentValue e;
    EXPECT_TRUE(e.uid.empty());
    EXPECT_EQ(e.level, 0);
    EXPECT_EQ(e.source, nullptr);
    EXPECT_TRUE(e.properties.empty());

    const QMHeroValue h;
    // A hero without a record starts at level 1 and star 1, while equipment starts at level 0.
    EXPECT_EQ(h.level, 1);
    EXPECT_EQ(h.star, 1);
    EXPECT_EQ(h.power, 0);
    EXPECT_EQ(h.hp, 0);
    EXPECT_TRUE(h.skillLevels.empty());
    EXPECT_TRUE(h.equipValues.empty());
    // A slot with nothing worn answers with an empty uid.
    EXPECT_EQ(h.equips(EQUIP_WEAPON), "");
}

// The level walk over the enhance rows (levels 0..3 need 100, 200, 300, 400).
TEST_F(ValueTest, EquipLevelWalkStopsAtTheTablesLastLevel) {
    m_files.load();
    struct Case {
        int exp;
        int level;
        int leftover;
    };
    // Each case pays the rows in turn while the experience lasts: 299 pays 100 for level 1 and
    // keeps 199, one short of the next row's 200; 600 pays 100 + 200 + 300 for level 3 with
    // nothing left. The largest int must come through without overflow, less the same 600.
    const Case cases[] = {
        {0, 0, 0},          {99, 0, 99},
        {100, 1, 0},        {299, 1, 199},
        {600, 3, 0},        {999, 3, 399}, // the last row (400) is never paid: level 3 is the table's last level
        {100000, 3, 99400}, {INT_MAX, 3, INT_MAX - 600},
    };
    for (const Case& c : cases) {
        // Starts at -1, which no case expects, so a walk that leaves the out parameter unwritten
        // fails.
        int leftover = -1;
        EXPECT_EQ(QMUpgradeFunc::getEquipLevelByExp(enhance(), 1, c.exp, leftover), c.level) << c.exp;
        EXPECT_EQ(leftover, c.leftover) << c.exp;
        EXPECT_EQ(QMUpgradeFunc::getEquipLevelByExp(enhance(), 1, c.exp), c.level) << c.exp;
        EXPECT_EQ(QMUpgradeFunc::getCurEquipLevelExp(enhance(), 1, c.exp), c.leftover) << c.exp;
    }
    // A rarity with no rows at all: nothing to walk.
    EXPECT_EQ(QMUpgradeFunc::getEquipLevelByExp(enhance(), 9, 5000), 0);
    // No row takes a share, so the whole amount comes back as leftover.
    EXPECT_EQ(QMUpgradeFunc::getCurEquipLevelExp(enhance(), 9, 5000), 5000);
}

TEST_F(ValueTest, EnergyRecoveryReadsTheGameConfig) {
    EXPECT_FLOAT_EQ(QMUpgradeFunc::calEnergyRecover(config(), 3), 0.0f) << "no config yet: both keys read 0";
    // This replaces the whole GameConfig table, so the standard keys queued in SetUp are gone
    // here. The result is the base plus the step times the second argument: 0.25 + 3 x 0.05 = 0.4.
    m_files.config({{"EnergyRecover", "0.25"}, {"EnergyRecoverAdd", "0.05"}}).load();
    EXPECT_FLOAT_EQ(QMUpgradeFunc::calEnergyRecover(config(), 0), 0.25f);
    EXPECT_FLOAT_EQ(QMUpgradeFunc::calEnergyRecover(config(), 3), 0.4f);
}

TEST_F(ValueTest, SkillSlotsUnlockAtLevelsTenAndTwenty) {
    m_files.load();
    struct Case {
        int level;
        int slot2;
        int slot3;
    };
    // Levels 9 and 19 sit just below the two thresholds, 10 and 20 right on them. A locked slot
    // stays in the map with level 0 instead of being absent, so the whole map can be compared.
    for (const Case c : {Case{1, 0, 0}, Case{9, 0, 0}, Case{10, 1, 0}, Case{15, 1, 0}, Case{19, 1, 0}, Case{20, 1, 1},
                         Case{60, 1, 1}}) {
        QMHeroValue v;
        v.setInfo(1, c.level, 2);
        const std::map<int, int> expected = {{1, 1}, {2, c.slot2}, {3, c.slot3}};
        EXPECT_EQ(v.skillLevels, expected) << "level " << c.level;
    }
    QMHeroValue preview;
    preview.setInfo(1);
    EXPECT_EQ(preview.level, 1);
    EXPECT_EQ(preview.star, 1);
    // The first argument counts slots from 0 while the map's keys count from 1, so index 2 sets
    // key 3.
    preview.skilllevels(2, 4);
    EXPECT_EQ(preview.skillLevels.at(3), 4);
}

TEST_F(ValueTest, OwnValuesFollowTheFormulasAndTheRow) {
    m_files.load();
    QMHeroValue v;
    // Level 10 and star 3 grow the row's 1000 hp to 2620, its 100 attack to 179 and its magic
    // armour of 20 to 40. The three ratios each end 0.016 above the row, for example crit rate 0.1
    // at 0.116. Attack interval and range stay as the row has them.
    v.setInfo(1, 10, 3);
    EXPECT_EQ(v.hp, 2620);
    EXPECT_EQ(v.attack, 179);
    EXPECT_EQ(v.armor, QMUpgradeFunc::calHeroArmor(10, 3, 30));
    EXPECT_EQ(v.magicResist, 40);
    EXPECT_FLOAT_EQ(v.critRate, 0.116f);
    EXPECT_FLOAT_EQ(v.critDamage, 1.516f);
    EXPECT_FLOAT_EQ(v.dodge, 0.066f);
    EXPECT_FLOAT_EQ(v.atkInterval, 1.5f);
    EXPECT_EQ(v.rangeClass, 2);
    EXPECT_EQ(v.starUpFragCost, 0); // "StarUpCost_3" is not in the config
    EXPECT_EQ(v.levelUpCost, 0); // level 10 lies past the three level rows
    // With nothing worn, power comes from the hero's own figures alone; 40.0f is the magic resist
    // checked above.
    EXPECT_EQ(v.power,
              QMUpgradeFunc::calHeroPower(v.hp, v.attack, 40.0f, float(v.armor), v.dodge, v.critRate, v.critDamage));

    QMHeroValue low;
    // Both costs are looked up by the current level and star: the lv 2 row asks 200 gold of a
    // rarity 2 hero, and StarUpCost_1 is 10.
    low.setInfo(1, 2, 1);
    EXPECT_EQ(low.levelUpCost, 200);
    EXPECT_EQ(low.starUpFragCost, 10);

    // An id without a row keeps zeros instead of growing from nothing.
    QMHeroValue unknown;
    unknown.setInfo(77, 30, 4);
    EXPECT_EQ(unknown.row, nullptr);
    EXPECT_EQ(unknown.hp, 0);
    EXPECT_EQ(unknown.attack, 0);
    EXPECT_EQ(unknown.power, 0);
}

// Equipment sums: attack counts only the property that matches the hero's attack type, and
// every integer property is truncated piece by piece.
TEST_F(ValueTest, EquipmentSumsFilterAttackTypeAndTruncatePerPiece) {
    m_files.load();
    // At level 0 a piece gives its base values unscaled, so the sums below can be read straight
    // off the rows. Armour, magic resist and the three ratios all come from the mail.
    const PBEquip weapon = makeEquip("w", 101, 0);
    const PBEquip mail = makeEquip("m", 102, 0);
    const PBEquip boots = makeEquip("b", 104, 0);
    QMHeroValue::EquipMap worn = {
        {EQUIP_WEAPON, valueOf(weapon)}, {EQUIP_ARMOR, valueOf(mail)}, {EQUIP_BOOTS, valueOf(boots)}};

    struct Case {
        int heroId;
        int equipAttack;
    };
    // Weapon 101 carries physical 50 and magic 30. Its row is of the physical type, yet hero 2
    // still takes the magic 30: the filter looks at each property, not at the piece.
    for (const Case c : {Case{1, 50}, Case{2, 30}}) {
        PBHero hero;
        hero.set_heroid(c.heroId);
        hero.set_level(10);
        hero.set_star(3);
        QMHeroValue v;
        v.setInfo(&hero, worn);
        EXPECT_EQ(v.equipAttack, c.equipAttack) << "hero " << c.heroId;
        // Each 10.9 is cut to 10 before adding, which gives 20; adding first would give 21.8 and
        // then 21.
        EXPECT_EQ(v.equipHp, 20) << "two pieces of 10.9 hp add 10 each";
        EXPECT_EQ(v.equipArmor, 5);
        EXPECT_EQ(v.equipMagicResist, 4);
        EXPECT_FLOAT_EQ(v.equipDodge, 0.01f);
        EXPECT_FLOAT_EQ(v.equipCritRate, 0.02f);
        EXPECT_FLOAT_EQ(v.equipCritDamage, 0.1f);
        // The hero's own fields stay free of equipment, so the expected power adds the sums by
        // hand: truncated integers, but ratios in full.
        EXPECT_EQ(v.power,
                  QMUpgradeFunc::calHeroPower(v.hp + 20, v.attack + c.equipAttack, float(v.magicResist + 4),
                                              float(v.armor + 5), v.dodge + 0.01f, v.critRate + 0.02f,
                                              v.critDamage + 0.1f));
        EXPECT_EQ(v.equips(EQUIP_WEAPON), "w");
        EXPECT_EQ(v.equips(EQUIP_TRINKET), "");
    }
}

// Setting from a record writes its skill slots over the current ones and keeps the rest;
// a tower hero takes the floor's bonus values in place of equipment.
TEST_F(ValueTest, RecordSkillsMergeAndBonusValuesCountInPower) {
    m_files.load();
    QMHeroValue v;
    v.setInfo(1, 25, 1); // slots 1, 2, 3 all at 1
    PBHero hero;
    hero.set_heroid(1);
    hero.set_level(25);
    hero.set_star(1);
    (*hero.mutable_skilllevels())[1] = 4;
    v.setInfo(&hero, {});
    const std::map<int, int> expected = {{1, 4}, {2, 1}, {3, 1}};
    EXPECT_EQ(v.skillLevels, expected);

    const int before = v.power;
    // Power is a stored figure, so writing the equip fields leaves it unchanged until
    // refreshPower() computes it again.
    v.equipHp = 100;
    v.equipAttack = 10;
    v.refreshPower();
    EXPECT_EQ(v.power,
              QMUpgradeFunc::calHeroPower(v.hp + 100, v.attack + 10, float(v.magicResist), float(v.armor), v.dodge,
                                          v.critRate, v.critDamage));
    EXPECT_GT(v.power, before);
}

// Where a piece for a slot drops: an open stage beats a closed one, a later open stage beats
// an earlier one (hard after normal), the first closed stage is the fallback.
class EquipSourceTest : public ValueTest {
protected:
    // The base set-up has to come first, because its reset would otherwise discard the tables
    // loaded here. The tests rest on who drops what on repeat clears: weapon 101 at normal stages
    // 2 and 3 and at hard stage 1, wand 103 only at normal stage 3, boots nowhere.
    void SetUp() override {
        ValueTest::SetUp();
        // Reward 1: weapon 101 (physical), 2: wand 103 (magic), 3: mail 102, 4: gold.
        m_files
            .table("StageReward", R"([
              {"id":1,"itemType":8,"itemSubType":101,"min":1,"max":1},
              {"id":2,"itemType":8,"itemSubType":103,"min":1,"max":1},
              {"id":3,"itemType":8,"itemSubType":102,"min":1,"max":1},
              {"id":4,"itemType":5,"itemSubType":1,"min":1,"max":1}])")
            .table("StageA", R"([
              {"id":1,"chapterId":110001,"stageId":1,"type":1,"name":"","desc":"","wave":"[]",
               "reward":"[{\"rewardId\":4,\"firstProb\":0,\"secondProb\":100},{\"rewardId\":1,\"firstProb\":50,\"secondProb\":0}]"},
              {"id":2,"chapterId":110001,"stageId":2,"type":1,"name":"","desc":"","wave":"[]",
               "reward":"[{\"rewardId\":1,\"firstProb\":0,\"secondProb\":10}]"},
              {"id":3,"chapterId":110001,"stageId":3,"type":1,"name":"","desc":"","wave":"[]",
               "reward":"[{\"rewardId\":1,\"firstProb\":0,\"secondProb\":10},{\"rewardId\":2,\"firstProb\":0,\"secondProb\":10}]"}])")
            .table("StageB", R"([
              {"id":4,"chapterId":120001,"stageId":1,"type":1,"name":"","desc":"","wave":"[]",
               "reward":"[{\"rewardId\":1,\"firstProb\":0,\"secondProb\":10}]"}])");
        m_files.load();
    }

    // Adds a record in whatever state is passed, so it can add a locked stage as well. A stage
    // without a record counts as closed, which is why some tests never call this.
    static void open(StoryType story, int chapter, int stage, int state) {
        PBStageRecord r;
        r.set_storytype(story);
        r.set_chapterid(chapter);
        r.set_stageid(stage);
        r.set_stagestate(state);
        PlayerNetData::getInstance()->addStageRecord(r);
    }

    struct Answer {
        bool open;
        int equipId;
        int story;
        int chapter;
        int stage;
    };
    // equipId starts at -1, so the 0 expected when nothing drops must have been written by the
    // call. The story goes through a typed local because Answer keeps it as a plain int.
    static Answer ask(int heroId, EquipType slot) {
        QMHeroValue v;
        v.setInfo(heroId, 1, 1);
        Answer a{false, -1, 0, 0, 0};
        StoryType story = STORY_NORMAL;
        a.open = v.getEquipGetInfo(slot, a.equipId, story, a.chapter, a.stage);
        a.story = story;
        return a;
    }
};

TEST_F(EquipSourceTest, NoStageDropsTheSlot) {
    // Boots 104 are in the equipment table, but no reward hands them out, so there is not even a
    // closed stage to fall back on.
    const Answer a = ask(1, EQUIP_BOOTS);
    EXPECT_FALSE(a.open);
    EXPECT_EQ(a.equipId, 0);
}

TEST_F(EquipSourceTest, FirstClosedStageIsTheFallback) {
    // Stage 1's weapon drop is first-clear only (second probability 0), so stage 2 is first.
    const Answer a = ask(1, EQUIP_WEAPON);
    EXPECT_FALSE(a.open);
    EXPECT_EQ(a.equipId, 101);
    EXPECT_EQ(a.story, STORY_NORMAL);
    EXPECT_EQ(a.chapter, 110001);
    EXPECT_EQ(a.stage, 2);
}

TEST_F(EquipSourceTest, LaterOpenStageWinsAndLockedRecordsCountAsClosed) {
    // Stages 2 and 3 both drop weapon 101. If the locked record counted as open, the later stage 3
    // would win, so the answer 2 shows that it does not.
    open(STORY_NORMAL, 110001, 2, STAGE_PASSED);
    open(STORY_NORMAL, 110001, 3, STAGE_LOCKED);
    Answer a = ask(1, EQUIP_WEAPON);
    EXPECT_TRUE(a.open);
    EXPECT_EQ(a.stage, 2);

    // A newly opened stage counts as open without having been passed. Hard stage 1 beats normal
    // stage 2 because the story ranks before the stage number.
    open(STORY_HARD, 120001, 1, STAGE_NEWLY_OPENED);
    a = ask(1, EQUIP_WEAPON);
    EXPECT_TRUE(a.open);
    EXPECT_EQ(a.story, STORY_HARD);
    EXPECT_EQ(a.chapter, 120001);
    EXPECT_EQ(a.stage, 1);
}

TEST_F(EquipSourceTest, AttackTypeOfTheHeroSelectsThePiece) {
    // Stage 2 comes earlier but drops only weapon 101, whose row is of the physical type. Its
    // magic property does not make it a match here, unlike in the equipment sums, so the answer is
    // wand 103 at stage 3.
    const Answer a = ask(2, EQUIP_WEAPON);
    EXPECT_EQ(a.equipId, 103);
    EXPECT_EQ(a.stage, 3);
}
} // namespace
