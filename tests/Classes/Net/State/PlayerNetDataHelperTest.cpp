// The derived questions over a small state fixture, at the boundaries that decide them.

#include <gtest/gtest.h>

#include <climits>

#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Net/State/StateFixture.h"

namespace {
using namespace statetest;

// Plants records straight into the state behind player(), then asks helper() the question under
// test and compares the answer on both sides of a limit. SetUp() runs the base fixture and then
// loads the standard tables plus two quests, so a test starts with rows but no player records. The
// writers below replace the whole record under its key, so a second call for the same key moves a
// test on to its next step. Loops whose cases could see each other's records call resetAll()
// first; the skill loop overwrites the same hero and gold instead.
class HelperTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        // Quest 1 completes at progress 5 and quest 2 at progress 3, the single number in each
        // target's args. The quest test depends on these two values and on there being no row for
        // quest 3.
        valuetest::standardTables(m_files)
            .table("Quest", R"([
                {"id":1,"type":1,"name":"","desc":"","target":"{\"type\":2,\"args\":[5]}","priority":1,"reward":"","jumpTarget":""},
                {"id":2,"type":2,"name":"","desc":"","target":"{\"type\":2,\"args\":[3]}","priority":1,"reward":"","jumpTarget":""}])")
            .load();
    }

    void quest(int id, int state, int progress) {
        pb::PBQuest q;
        q.set_questid(id);
        q.set_state(state);
        q.set_progress(progress);
        player()->m_Quests[id] = q;
    }

    void timeRecord(TimeRecordType type, int timestamp) {
        pb::PBTimeRecord r;
        r.set_type(type);
        r.set_timestamp(timestamp);
        player()->m_TimeRecords[type] = r;
    }

    void gameRecord(GameRecordType type, int count) {
        pb::PBGameRecord r;
        r.set_type(type);
        r.set_count(count);
        player()->m_GameRecords[type] = r;
    }
};

TEST_F(HelperTest, ServerTimeIsTheDeviceClockPlusTheOffset) {
    EXPECT_EQ(PlayerNetDataHelper::nowTime(), m_deviceNow);
    // A negative offset means the server runs behind the device, so the result has to drop by 300
    // seconds.
    player()->m_TimeOffset = -300;
    EXPECT_EQ(PlayerNetDataHelper::nowTime(), m_deviceNow - 300);
}

TEST_F(HelperTest, ExperienceInsideTheLevel) {
    EXPECT_EQ(helper()->getCurLevelExp(), 0) << "no profile yet";
    baseInfo(1, 1234);
    EXPECT_EQ(helper()->getCurLevelExp(), 1234);
    // Stored experience is the running total over all levels: 3698 less 1800 for level 1 and 1891
    // for level 2 leaves 7 inside level 3.
    baseInfo(3, 1800 + 1891 + 7);
    EXPECT_EQ(helper()->getCurLevelExp(), 7);
    baseInfo(INT_MAX, 0); // a corrupt level answers at once instead of walking two billion levels
    EXPECT_EQ(helper()->getCurLevelExp(), INT_MIN);
}

TEST_F(HelperTest, QuestsCompleteOnlyAtTheirTargetExactly) {
    EXPECT_FALSE(helper()->hasQuestComplete());
    quest(1, 1, 4);
    quest(2, 1, 4); // above its target of 3: does not count
    EXPECT_FALSE(helper()->hasQuestComplete());
    quest(1, 1, 5);
    EXPECT_TRUE(helper()->hasQuestComplete());
    // State 2 takes the quest out of hasQuestComplete() but not out of isQuestComplete(), which
    // still answers true because progress 5 equals the target whatever the state.
    quest(1, 2, 5);
    EXPECT_FALSE(helper()->hasQuestComplete()) << "reward already taken";
    EXPECT_TRUE(helper()->isQuestComplete(1));
    EXPECT_FALSE(helper()->isQuestComplete(2));
    EXPECT_FALSE(helper()->isQuestComplete(99));
    quest(3, 1, 0); // a quest without a row is never complete
    EXPECT_FALSE(helper()->hasQuestComplete());
    auto active = helper()->getAllActiveQuests();
    // Sorted because the order of the returned ids is not part of what is checked.
    std::sort(active.begin(), active.end());
    // Being active depends on state 1 alone: quest 2 is past its target and quest 3 has no row,
    // yet both are listed, while quest 1 left the list when its state became 2.
    EXPECT_EQ(active, (std::vector<int>{2, 3}));
}

TEST_F(HelperTest, CurrentStageIsTheOpenStageElseTheHighestPassed) {
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, int>> records; // chapter, stage, state
        int chapter;
        int stage;
    };
    // States 1 and 3 count as open, 2 as passed and 0 as locked. Chapter is compared before stage,
    // so 110002 stage 1 beats 110001 stage 5.
    const Case cases[] = {
        {"no records", {}, 0, 0},
        {"two passed, third open", {{110001, 1, 2}, {110001, 2, 2}, {110001, 3, 1}}, 110001, 3},
        {"all passed", {{110001, 1, 2}, {110001, 2, 2}, {110001, 3, 2}}, 110001, 3},
        {"newly opened counts as open", {{110001, 1, 2}, {110002, 1, 3}}, 110002, 1},
        {"highest chapter wins among passed", {{110002, 1, 2}, {110001, 5, 2}}, 110002, 1},
        {"locked stages are skipped", {{110001, 1, 2}, {110001, 2, 0}}, 110001, 1},
    };
    for (const Case& c : cases) {
        resetAll();
        for (const auto& [chapter, stageId, state] : c.records)
            player()->addStageRecord(stage(STORY_NORMAL, chapter, stageId, state));
        // Starting from -1 shows that the call writes both outputs even without records, where the
        // expected answer is 0 and 0.
        int chapter = -1;
        int stageId = -1;
        helper()->getCurrentStage(STORY_NORMAL, chapter, stageId);
        EXPECT_EQ(chapter, c.chapter) << c.name;
        EXPECT_EQ(stageId, c.stage) << c.name;
        // Only normal stages were added, so asking for hard must overwrite the chapter left by the
        // previous call with 0.
        helper()->getCurrentStage(STORY_HARD, chapter, stageId);
        EXPECT_EQ(chapter, 0) << c.name;
    }
}

TEST_F(HelperTest, StageAndChapterQuestions) {
    player()->addStageRecord(stage(STORY_NORMAL, 110001, 1, STAGE_PASSED, 2));
    // A record alone does not unlock a chapter; at least one of its stages must be in a state
    // other than locked.
    player()->addStageRecord(stage(STORY_NORMAL, 110002, 1, STAGE_LOCKED));
    EXPECT_EQ(helper()->getStageStar(STORY_NORMAL, 110001, 1), 2);
    EXPECT_EQ(helper()->getStageStar(STORY_NORMAL, 110001, 2), 0);
    EXPECT_TRUE(helper()->getStagePassed(STORY_NORMAL, 110001, 1));
    EXPECT_FALSE(helper()->getStagePassed(STORY_HARD, 110001, 1));
    EXPECT_TRUE(helper()->isChapterUnlocked(STORY_NORMAL, 110001));
    EXPECT_FALSE(helper()->isChapterUnlocked(STORY_NORMAL, 110002)) << "only locked records";
    EXPECT_FALSE(helper()->isChapterUnlocked(STORY_NORMAL, 110003));
    // A story type that is neither normal nor hard must give the empty answer, not fall back to
    // the normal records, where this chapter and stage exist with 2 stars.
    const auto other = static_cast<StoryType>(3);
    EXPECT_FALSE(helper()->isChapterUnlocked(other, 110001));
    EXPECT_EQ(helper()->getStageStar(other, 110001, 1), 0);

    player()->setChapterBoxRecord(STORY_NORMAL, 110001, true);
    EXPECT_TRUE(helper()->isChapterRewardGot(STORY_HARD, 110001)) << "boxes are keyed by chapter alone";
    EXPECT_FALSE(helper()->isChapterRewardGot(STORY_NORMAL, 110002));
}

// Hero 1 is rarity 2: levelling from level 2 costs 200 gold; star 1 -> 2 costs 500 gold and
// 10 fragments; the player is level 5.
TEST_F(HelperTest, LevelUpOrStarUpRedPoint) {
    struct Case {
        const char* name;
        int heroLevel;
        int star;
        int64_t gold;
        int frags;
        bool expected;
    };
    // Either half is enough for a red point. In the rows that test star-up the hero stands at
    // player level 5, which shuts off level-up and leaves star, gold and fragments to decide. The
    // last row guards against narrowing: 3,000,000,000 forced into 32 bits would wrap to
    // -1,294,967,296 and look too poor for a cost of 200.
    const Case cases[] = {
        {"level-up affordable below the player level", 2, 1, 200, 0, true},
        {"level-up one gold short", 2, 1, 199, 0, false},
        {"level-up at the player level", 5, 2, 1'000'000, 0, false},
        {"star-up with gold and fragments", 5, 1, 500, 10, true},
        {"star-up a fragment short", 5, 1, 500, 9, false},
        {"star 6 never stars up", 5, 6, 1'000'000, 1000, false},
        {"gold above 2^31 still compares", 2, 1, 3'000'000'000LL, 0, true},
    };
    for (const Case& c : cases) {
        resetAll();
        // Tables are loaded after the reset and before the hero is written, so each case is judged
        // by the standard rows.
        valuetest::standardTables(m_files).load();
        baseInfo(5);
        hero(1, c.heroLevel, c.star);
        setGold(c.gold);
        player()->setFrag(1, c.frags);
        EXPECT_EQ(helper()->heroCanLevelUpOrStarUp(1), c.expected) << c.name;
        // Hero 1 is the one hero a case writes, so the question over all heroes must agree with
        // the question about this hero.
        EXPECT_EQ(helper()->hasHeroCanLevelUp(), c.expected) << c.name;
    }
    EXPECT_FALSE(helper()->heroCanLevelUpOrStarUp(55)) << "not owned";
    hero(77, 1, 1); // owned but without a hero row
    // Level 1 is below the player level of 5 left by the last case and the gold is ample, so for
    // level-up only the missing row can produce false.
    setGold(1'000'000);
    EXPECT_FALSE(helper()->heroCanLevelUpOrStarUp(77));
}

TEST_F(HelperTest, ProfileMissingLeavesOnlyTheStarUpHalf) {
    hero(1, 2, 1);
    setGold(1'000'000);
    EXPECT_FALSE(helper()->heroCanLevelUpOrStarUp(1)) << "no profile: no player level to compare";
    // Ten fragments complete the star 1 to 2 cost. The star-up half never needs the player level,
    // so it works without a profile.
    player()->setFrag(1, 10);
    EXPECT_TRUE(helper()->heroCanLevelUpOrStarUp(1));
}

// Skill level 2 costs 66 gold and needs hero level 10.
TEST_F(HelperTest, SkillRedPointNeedsGoldAndFiveLevelsPerSkillLevel) {
    struct Case {
        int heroLevel;
        std::map<int, int> skills;
        int64_t gold;
        bool expected;
    };
    // The level needed is five times the skill level: a skill at 2 fails at hero level 9 and
    // passes at 10. A skill at 0 never qualifies, even at hero level 50.
    const Case cases[] = {
        {9, {{1, 2}}, 1000, false},       {10, {{1, 2}}, 1000, true},
        {10, {{1, 2}}, 65, false},        {10, {{1, 0}, {2, 2}}, 66, true}, // slot 1 unlearnt, slot 2 qualifies
        {50, {{1, 0}}, 1'000'000, false}, {50, {}, 1'000'000, false},
    };
    for (const Case& c : cases) {
        // There is no reset between cases, so hero() has to replace the skill map, not merge into
        // it: slot 2 from the fourth case would otherwise turn the fifth one true.
        hero(1, c.heroLevel, 1, c.skills);
        setGold(c.gold);
        EXPECT_EQ(helper()->heroCanSkillLevelUp(1), c.expected) << "hero level " << c.heroLevel << ", gold " << c.gold;
    }
    EXPECT_FALSE(helper()->heroCanSkillLevelUp(55));
}

// Enhance costs of rarity 1 are 10, 20, 30, 40 gold at levels 0..3; "EquipMaxLevel" is 3.
TEST_F(HelperTest, EnhanceRedPointsAskForTheCheapestFreePiece) {
    // INT_MAX is the answer when no free piece exists, so callers must not treat it as a real
    // price.
    EXPECT_EQ(helper()->GetLowestNotEquipedCost(), INT_MAX);
    equip("worn", 101, 1, 0);
    // The largest amount of gold still below that INT_MAX answer, so even a very rich player gets
    // no red point here.
    setGold(INT_MAX - 1);
    EXPECT_FALSE(helper()->equipCanEnhance("worn")) << "every piece is worn: nothing to feed";

    equip("free2", 101, 0, 2);
    equip("free1", 102, 0, 1);
    // free2 at level 2 would cost 30 and free1 at level 1 costs 20; the worn piece at level 0
    // would cost 10 but is not counted because a hero wears it.
    EXPECT_EQ(helper()->GetLowestNotEquipedCost(), 20);
    setGold(19);
    EXPECT_FALSE(helper()->equipCanEnhance("worn"));
    setGold(20);
    EXPECT_TRUE(helper()->equipCanEnhance("worn"));
    // Gold 20 and the free pieces are still in place, so the level is the only thing that can
    // refuse this piece.
    equip("max", 101, 1, 3);
    EXPECT_FALSE(helper()->equipCanEnhance("max")) << "at the maximum level";
    EXPECT_FALSE(helper()->equipCanEnhance("nobody"));

    equip("exp", 101, 0, 2, 350);
    // 350 less 100 for level 0 and 200 for level 1 leaves 50.
    EXPECT_EQ(helper()->getEquipCurLevelExp("exp"), 50);
    equip("corrupt", 101, 0, INT_MAX, 2000); // only the four rows of the table are subtracted
    // 2000 less 100, 200, 300 and 400 leaves 1000, however high the stored level is.
    EXPECT_EQ(helper()->getEquipCurLevelExp("corrupt"), 1000);
    EXPECT_EQ(helper()->getEquipCurLevelExp("nobody"), 0);
}

TEST_F(HelperTest, EquipRedPointLooksAtEveryEquipmentSlot) {
    // Hero 2 attacks with magic: the free wand (103, weapon) suits it, the free boots do not.
    hero(2, 10, 1, {}, {{EQUIP_WEAPON, "worn-wand"}});
    // Level 3 is the maximum, which rules out enhancing as a reason for a red point in the steps
    // that follow.
    equip("worn-wand", 103, 2, 3);
    equip("boots", 104, 0, 0);
    setGold(0);
    EXPECT_FALSE(helper()->heroShowEquipRedPoint(2));
    EXPECT_FALSE(helper()->hasUsableEquipByType(EQUIP_BOOTS, 2));
    EXPECT_TRUE(helper()->hasUsableEquipByType(EQUIP_BOOTS, 1));

    equip("wand", 103, 0, 0);
    EXPECT_TRUE(helper()->hasUsableEquipByType(EQUIP_WEAPON, 2));
    EXPECT_FALSE(helper()->heroShowEquipRedPoint(2)) << "the weapon slot is taken; only worn slots ask about enhancing";
    hero(2, 10, 1, {}, {{EQUIP_WEAPON, ""}});
    EXPECT_TRUE(helper()->heroShowEquipRedPoint(2)) << "an empty uid is an empty slot";

    hero(2, 10, 1, {}, {{EQUIP_WEAPON, "worn-low"}});
    equip("worn-low", 103, 2, 0);
    // Without the wand, the boots are the only free piece left. Their level 0 cost of 10 is
    // exactly the gold set next, and feeding them does not require that they suit the hero.
    player()->m_Equips.erase("wand");
    setGold(10);
    EXPECT_TRUE(helper()->heroShowEquipRedPoint(2)) << "the worn piece can be fed the free boots";
    EXPECT_FALSE(helper()->heroShowEquipRedPoint(9));
}

TEST_F(HelperTest, OffersAndTimersAtTheirBoundarySeconds) {
    const int now = static_cast<int>(m_deviceNow);
    EXPECT_TRUE(helper()->hasFreeGashpon()) << "never summoned";
    // A full day of 86400 seconds is not yet enough; the free summon returns one second later.
    timeRecord(TIME_FREE_GASH, now - 86400);
    EXPECT_FALSE(helper()->hasFreeGashpon());
    timeRecord(TIME_FREE_GASH, now - 86401);
    EXPECT_TRUE(helper()->hasFreeGashpon());

    EXPECT_FALSE(helper()->hasMonthCard());
    // The end second itself still belongs to the card, unlike the free summon, whose limit is
    // exclusive.
    timeRecord(TIME_MONTH_CARD_END, now);
    EXPECT_TRUE(helper()->hasMonthCard());
    timeRecord(TIME_MONTH_CARD_END, now - 1);
    EXPECT_FALSE(helper()->hasMonthCard());

    EXPECT_FALSE(helper()->hasBuyGift(1));
    gameRecord(GAME_GIFT_2_BOUGHT, 1);
    EXPECT_FALSE(helper()->hasBuyGift(1));
    EXPECT_TRUE(helper()->hasBuyGift(2));
    // Gift 7 reads as bought although nothing was stored for it, whereas gift 1 without a record
    // reads as not bought.
    EXPECT_TRUE(helper()->hasBuyGift(7));
    EXPECT_FALSE(helper()->hasGotShouChong());
    gameRecord(GAME_SHOUCHONG_GOT, 1);
    EXPECT_TRUE(helper()->hasGotShouChong());
}

TEST_F(HelperTest, TeamPowerIsComputedStoredAndRead) {
    hero(1, 10, 3);
    hero(2, 5, 1);
    // Pairs are position and hero id. If position 7 counted, hero 1 would be added twice and the
    // sum would exceed the expected one.
    team(TEAM_STORY, 1, {{1, 1}, {2, 0}, {4, 2}, {7, 1}});
    const int64_t expected = player()->getHeroValue(1).power + player()->getHeroValue(2).power;
    // getTeamCE() only reads the stored figure, so it stays 0 until calTeamCE() has computed and
    // saved it. After a change of team or hero the stored value is as old as the last calculation.
    EXPECT_EQ(helper()->getTeamCE(TEAM_STORY, 1), 0);
    EXPECT_EQ(helper()->calTeamCE(TEAM_STORY, 1), expected) << "position 7 is not a team position";
    EXPECT_EQ(helper()->getTeamCE(TEAM_STORY, 1), expected);
    EXPECT_EQ(helper()->calTeamCE(TEAM_PVP, 1), 0);

    EXPECT_TRUE(helper()->teamHasHero(TEAM_STORY, 1, 2));
    EXPECT_TRUE(helper()->teamHasHero(TEAM_STORY, 1, 0)) << "an empty position holds 0";
    EXPECT_FALSE(helper()->teamHasHero(TEAM_STORY, 1, 3));
    EXPECT_FALSE(helper()->teamHasHero(TEAM_PVP, 1, 1));
}

TEST_F(HelperTest, DungeonRunsLeft) {
    pb::PBDailyLimit limit;
    limit.set_type(DAILY_DUNGEON_2);
    limit.set_times(1);
    limit.set_max(3);
    player()->m_DailyLimits[DAILY_DUNGEON_2] = limit;
    // The experience dungeon is counted by the DAILY_DUNGEON_2 record: 3 allowed less 1 used
    // leaves 2. Without a record the answer is 0, not a full allowance.
    EXPECT_EQ(helper()->getDungeonTimesLeft(DUNGEON_EXP), 2);
    EXPECT_EQ(helper()->getDungeonTimesLeft(DUNGEON_GOLD), 0) << "no record";
    EXPECT_EQ(helper()->getDungeonTimesLeft(static_cast<DungeonType>(3)), 0);
}
} // namespace
