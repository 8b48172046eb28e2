// The game's rules as the server applies them to a small player: what the fetch batch tells a new
// player, and what each action changes, costs, refuses and sends back to keep the client in step.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "Classes/Proto/GameEnums.h"
#include "DevServerHarness.h"

namespace {

// A fresh player on server 1, with a gift code that grants experience (levels) on demand.
class GameRules : public ::testing::Test {
protected:
    // Starts from the harness's test options and adds three codes that put a player into a richer
    // state without playing for it. It is static because the member h calls it from its
    // initialiser, before the fixture object is complete.
    static devserver::DevServerOptions options() {
        // The tests lean on these amounts. EXP9000 lifts a new player from level 1 to 5, RICH pays
        // for summons and shop slots, and FRAGS gives 100 fragments of hero 10001 and exactly the
        // 150 that unlocking hero 10004 costs.
        auto o = DevServerHarness::testOptions();
        o.giftCodes["EXP9000"] = R"([{"mainType":1,"subType":0,"count":9000}])";
        o.giftCodes["RICH"] =
            R"([{"mainType":5,"subType":2,"count":100000},{"mainType":5,"subType":1,"count":1000000}])";
        o.giftCodes["FRAGS"] =
            R"([{"mainType":7,"subType":10001,"count":100},{"mainType":7,"subType":10004,"count":150}])";
        return o;
    }
    // A fatal failure here keeps the test body from running, so each test may assume a player who
    // has entered server 1. The && skips the login when the server did not start.
    void SetUp() override { ASSERT_TRUE(h.started() && h.enterAsGuest()); }

    // Returns the reply unchecked, because some tests expect a refusal. The server takes a code
    // once per player, so a second use in the same test comes back as 1015.
    Reply useCode(const std::string& code) {
        pb::ReqUseRewardCodeData body;
        body.set_code(code);
        return h.send(63, body);
    }
    // Opens a battle but does not finish it. The power is spent here, and finishStage is accepted
    // only after a start that succeeded.
    Reply startStage(int chapter, int stage, int type = STORY_NORMAL) {
        pb::ReqStartStoryData s;
        s.set_storytype(type);
        s.set_chapterid(chapter);
        s.set_stageid(stage);
        return h.send(24, s);
    }
    // Submits the result of a battle opened by startStage, for normal stages only. The default
    // leftHp lies far above the 2000 hit points the star test reckons with, so callers that do not
    // care about stars can leave it out.
    Reply finishStage(int chapter, int stage, bool win, int leftHp = 100000) {
        pb::ReqSubmitStoryResultData r;
        r.set_storytype(STORY_NORMAL);
        r.set_chapterid(chapter);
        r.set_stageid(stage);
        r.set_lefthp(leftHp);
        r.set_iswin(win);
        return h.send(25, r);
    }
    // Plays a whole battle. The start is checked with EXPECT because ASSERT macros cannot be used
    // in a function that returns a value. The submit reply goes back unchecked, so a caller that
    // ignores it sees a failure only in what follows.
    Reply winStage(int chapter, int stage) {
        EXPECT_EQ(startStage(chapter, stage).code(), 0);
        return finishStage(chapter, stage, true);
    }
    // Asks the server afresh on each call, so it shows the stored hero and not what an action's
    // reply claimed. A hero the player does not own comes back as an empty message with id and
    // level 0.
    pb::PBHero hero(int id) {
        const auto heroes = h.fetch<pb::OnReqGetUserHeroData>(11);
        for (const auto& x : heroes.heroes()) {
            if (x.heroid() == id) return x;
        }
        return {};
    }
    // Copies the list out of the reply. The result is a snapshot: later enhancements or locks do
    // not show in it, so call again to see them.
    std::vector<pb::PBEquip> equips() {
        const auto all = h.fetch<pb::OnReqGetUserEquipData>(13);
        return {all.equips().begin(), all.equips().end()};
    }
    // Looks up one counter by its record type. The part is the fetch request's id, 21 for game
    // records or 22 for event records, and each has its own message type. The result -1 means no
    // such record, which keeps it apart from a counter that stands at 0.
    int count(int part, int type) {
        if (part == 21) {
            const auto game = h.fetch<pb::OnReqGetUserGameRecordData>(21);
            for (const auto& r : game.records()) {
                if (r.type() == type) return r.count();
            }
        }
        if (part == 22) {
            const auto events = h.fetch<pb::OnReqGetUserEventRecordData>(22);
            for (const auto& r : events.records()) {
                if (r.type() == type) return r.count();
            }
        }
        return -1;
    }

    // Google Test builds a new fixture for every TEST_F, so each test starts its own harness with
    // these options, and SetUp logs in on it.
    DevServerHarness h{options()};
};

TEST_F(GameRules, TheFetchBatchDescribesANewPlayerFromTheSampleData) {
    // The id serves twice: it is the request sent and the response the check unpacks, since a
    // fetch is answered under its own id.
    struct Case {
        int id;
        std::function<void(const Reply&)> check;
    };
    // The checks are void lambdas because an ASSERT leaves only the function it stands in. A
    // failed one ends that check, and the loop goes on to the next part.
    const Case cases[] = {
        {8,
         [](const Reply& r) {
             auto b = r.body<pb::OnReqGetUserCurrencyData>(8);
             ASSERT_EQ(b->currencies_size(), 3);
             EXPECT_EQ(b->currencies(0).count(), 10000);
             EXPECT_EQ(b->currencies(1).count(), 500);
         }},
        {9,
         [](const Reply& r) {
             auto b = r.body<pb::OnReqGetUserPowerData>(9);
             ASSERT_EQ(b->powers_size(), 3);
             EXPECT_EQ(b->powers(0).max(), 61) << "story power cap of level 1";
             EXPECT_EQ(b->powers(0).count(), 61);
         }},
        {10, [](const Reply& r) { EXPECT_EQ(r.body<pb::OnReqGetUserDailyLimitData>(10)->limits_size(), 6); }},
        {11,
         [](const Reply& r) {
             auto b = r.body<pb::OnReqGetUserHeroData>(11);
             ASSERT_EQ(b->heroes_size(), 3);
             EXPECT_EQ(b->heroes(0).heroid(), 10001);
             EXPECT_EQ(b->heroes(2).star(), 3) << "the table's starting star";
             EXPECT_EQ(b->heroes(0).skilllevels().at(1), 1);
             EXPECT_EQ(b->heroes(0).skilllevels().at(2), 0);
         }},
        {12, [](const Reply& r) { EXPECT_EQ(r.body<pb::OnReqGetUserHeroFragData>(12)->frages_size(), 0); }},
        {13, [](const Reply& r) { EXPECT_EQ(r.body<pb::OnReqGetUserEquipData>(13)->equips_size(), 5); }},
        {14, [](const Reply& r) { EXPECT_EQ(r.body<pb::OnReqGetUserItemData>(14)->items(0).count(), 5); }},
        {15,
         [](const Reply& r) {
             auto b = r.body<pb::OnReqGetUserTeamData>(15);
             ASSERT_EQ(b->teams_size(), 2);
             EXPECT_EQ(b->teams(0).slots().size(), 6u);
             EXPECT_EQ(b->teams(0).slots().at(3), 10003);
             EXPECT_EQ(b->teams(0).slots().at(4), 0);
         }},
        {16, [](const Reply& r) { EXPECT_EQ(r.body<pb::OnReqGetUserChapterBoxData>(16)->boxrecords_size(), 0); }},
        {17,
         [](const Reply& r) {
             auto b = r.body<pb::OnReqGetUserStageRecordData>(17);
             ASSERT_EQ(b->stagerecords_size(), 1);
             EXPECT_EQ(b->stagerecords(0).chapterid(), 110001);
             EXPECT_EQ(b->stagerecords(0).stagestate(), STAGE_OPEN);
         }},
        {18, [](const Reply& r) { EXPECT_GT(r.body<pb::OnReqGetUserQuestData>(18)->quests_size(), 0); }},
        {19,
         [](const Reply& r) {
             auto b = r.body<pb::OnReqGetUserShopInfoData>(19);
             ASSERT_EQ(b->infos_size(), 2);
             EXPECT_EQ(b->infos(0).items_size(), 8);
             EXPECT_EQ(b->infos(1).items(0).pricesubtype(), CURRENCY_HONOR);
         }},
        {20, [](const Reply& r) { EXPECT_EQ(r.body<pb::OnReqGetUserTimeRecordData>(20)->records_size(), 7); }},
        {21, [](const Reply& r) { EXPECT_EQ(r.body<pb::OnReqGetUserGameRecordData>(21)->records_size(), 8); }},
        {22,
         [](const Reply& r) {
             auto b = r.body<pb::OnReqGetUserEventRecordData>(22);
             ASSERT_EQ(b->records_size(), 1);
             EXPECT_EQ(b->records(0).count(), 1) << "tower floor 1";
         }},
        {31, [](const Reply& r) { EXPECT_EQ(r.body<pb::OnReqPvpRecordData>(31)->records_size(), 0); }},
    };
    for (const auto& c : cases) {
        // Adds the id to any failure message, as the checks themselves do not say which part they
        // belong to.
        SCOPED_TRACE(c.id);
        Reply r = h.send(c.id);
        ASSERT_EQ(r.code(), 0);
        // The last response of the list must be the answer itself. Refreshes for other parts are
        // placed ahead of it, and code() reads only that last entry.
        EXPECT_EQ(r.own().responseid(), c.id);
        c.check(r);
    }
}

// Follows one stage through its states. Winning stage 1 passes it and newly opens stage 2, a
// defeat leaves stage 2 as it was, and the sign request turns it into an open stage. Each submit
// uses up the battle that was started.
TEST_F(GameRules, AStoryBattleSpendsPowerAtTheStartAndPaysOnlyForAStartedWin) {
    auto started = startStage(110001, 1);
    ASSERT_EQ(started.code(), 0);
    EXPECT_EQ(started.ids(), (std::vector<int>{9, 24})) << "the power refresh comes before the start reply";
    EXPECT_EQ(started.body<pb::OnReqStartStoryData>(24)->dailycount(), 1);
    // A new player has 61 story power and this stage costs 6, so 55 are left. The submit needs no
    // further power.
    EXPECT_EQ(h.power(POWER_STORY), 55);
    const int64_t gold = h.currency(CURRENCY_GOLD);

    auto won = finishStage(110001, 1, true, 1000); // half the ship's 2000 hit points: two stars
    ASSERT_EQ(won.code(), 0);
    auto result = won.body<pb::OnReqSubmitStoryResultData>(25);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->passnewstage());
    // One win changes two records: the stage just passed comes first, then the stage it opened.
    ASSERT_EQ(result->changedrecords_size(), 2);
    EXPECT_EQ(result->changedrecords(0).stagestate(), STAGE_PASSED);
    EXPECT_TRUE(result->changedrecords(0).star2());
    EXPECT_FALSE(result->changedrecords(0).star3());
    EXPECT_EQ(result->changedrecords(1).stageid(), 2);
    EXPECT_EQ(result->changedrecords(1).stagestate(), STAGE_NEWLY_OPENED);
    ASSERT_GT(result->rewards_size(), 0);
    EXPECT_TRUE(won.find(103)) << "stars and experience changed the profile";
    // The profile refresh must not displace the answer: 25 stays last, where own() and code() look
    // for it.
    EXPECT_EQ(won.own().responseid(), 25);
    EXPECT_GT(h.currency(CURRENCY_GOLD), gold) << "the stage's gold drop always falls";

    // The win above has consumed the started battle, so the same result cannot be paid twice.
    EXPECT_EQ(finishStage(110001, 1, true).code(), 1005) << "no battle was started";
    // Only stage 2 was opened by the win. Stages open one after another, and a locked one is
    // refused at the start already.
    EXPECT_EQ(startStage(110001, 3).code(), 1005) << "stage 3 is still locked";

    // A lost battle changes no record and pays nothing.
    ASSERT_EQ(startStage(110001, 2).code(), 0);
    auto lost = finishStage(110001, 2, false);
    ASSERT_EQ(lost.code(), 0);
    auto lostResult = lost.body<pb::OnReqSubmitStoryResultData>(25);
    EXPECT_EQ(lostResult->rewards_size(), 0);
    EXPECT_FALSE(lostResult->passnewstage());
    // The submit still returns the stage's record after a defeat, with its state unchanged.
    EXPECT_EQ(lostResult->changedrecords(0).stagestate(), STAGE_NEWLY_OPENED);

    // Seeing the newly opened stage turns it into an open one.
    pb::ReqSignStageData sign;
    sign.set_storytype(STORY_NORMAL);
    sign.set_chapterid(110001);
    sign.set_stageid(2);
    ASSERT_EQ(h.send(29, sign).code(), 0);
    // Fetched again to show that the sign request was stored. Index 1 is stage 2, as the records
    // follow the order in which the stages were opened here.
    const auto stages = h.fetch<pb::OnReqGetUserStageRecordData>(17);
    EXPECT_EQ(stages.stagerecords(1).stagestate(), STAGE_OPEN);
}

TEST_F(GameRules, PowerRunsOutAndRegeneratesOnTheServerClock) {
    // Ten starts at 6 points each take 60 of the 61 points. None is followed by a result, which
    // also shows that a new start is accepted while an earlier battle is still open.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(startStage(110001, 1).code(), 0) << i;
    EXPECT_EQ(h.power(POWER_STORY), 1);
    // One point is left and a start needs 6, so this is refused with the code for missing power,
    // 1006.
    EXPECT_EQ(startStage(110001, 1).code(), 1006);
    // The offset moves the server's clock, so the test need not wait. 1500 seconds give 5 points,
    // and 1 + 5 = 6 is just enough for one more start. The few real seconds the test takes are too
    // short for a sixth point.
    h.server().setTimeOffset(5 * 60 * 5); // five points at five minutes each
    EXPECT_EQ(h.power(POWER_STORY), 6);
    EXPECT_EQ(startStage(110001, 1).code(), 0);
}

// Runs one chapter from its first stage to its last. The box is asked for before and after,
// because it unlocks only when the chapter is done, and then pays once.
TEST_F(GameRules, SweepsAndChapterBoxesNeedPassedStages) {
    pb::ReqSweepStoryData sweep;
    sweep.set_storytype(STORY_NORMAL);
    sweep.set_chapterid(110001);
    sweep.set_stageid(1);
    sweep.set_times(1);
    // Here times is valid, so the refusal can come only from the stage not having been passed yet.
    EXPECT_EQ(h.send(26, sweep).code(), 1005);
    winStage(110001, 1);
    // A count below 1 is refused and changes nothing (it was carried out once).
    for (int times : {0, -5}) {
        sweep.set_times(times);
        EXPECT_EQ(h.send(26, sweep).code(), 1004) << times;
    }
    // The single run counted so far is the start inside winStage. Had a refused sweep been carried
    // out, the count would be higher.
    EXPECT_EQ(h.fetch<pb::OnReqGetUserStageRecordData>(17).stagerecords(0).dailycount(), 1);
    sweep.set_times(1);
    auto swept = h.send(26, sweep);
    ASSERT_EQ(swept.code(), 0);
    // A new player owns 5 sweep tickets, so one sweep leaves 4. It also counts as a run of the day
    // and takes the daily count from 1 to 2.
    EXPECT_EQ(swept.body<pb::OnReqSweepStoryData>(26)->leftticket(), 4);
    EXPECT_EQ(swept.body<pb::OnReqSweepStoryData>(26)->dailycount(), 2);

    pb::ReqCheckChapterBoxData check;
    check.set_storytype(STORY_NORMAL);
    check.set_chapterid(110001);
    EXPECT_FALSE(h.send(27, check).body<pb::OnReqCheckChapterBoxData>(27)->unlock());
    pb::ReqGetChapterBoxData get;
    get.set_storytype(STORY_NORMAL);
    get.set_chapterid(110001);
    EXPECT_EQ(h.send(28, get).code(), 1005);
    // The order matters: each win opens the next stage, so a stage cannot be started before the
    // one ahead of it is passed.
    for (int stage = 2; stage <= 8; ++stage) winStage(110001, stage); // to the chapter's last stage
    auto box = h.send(27, check).body<pb::OnReqCheckChapterBoxData>(27);
    EXPECT_TRUE(box->unlock());
    EXPECT_TRUE(box->condition1());
    // Read after all the battles, so that the difference of 50 below comes from the box alone.
    const int64_t diamonds = h.currency(CURRENCY_DIAMOND);
    ASSERT_EQ(h.send(28, get).code(), 0);
    EXPECT_EQ(h.currency(CURRENCY_DIAMOND), diamonds + 50);
    EXPECT_EQ(h.send(28, get).code(), 1005) << "a box opens once";
    // The chapter's last stage also opened the first stage of the hard chapter and the next chapter.
    const auto stages = h.fetch<pb::OnReqGetUserStageRecordData>(17);
    // Looks only for stage 1 of a chapter, since that record appears when the chapter is opened.
    auto has = [&](int type, int chapter) {
        return std::any_of(stages.stagerecords().begin(), stages.stagerecords().end(), [&](const auto& s) {
            return s.storytype() == type && s.chapterid() == chapter && s.stageid() == 1;
        });
    };
    EXPECT_TRUE(has(STORY_NORMAL, 110002));
    EXPECT_TRUE(has(STORY_HARD, 120001));
}

// A dungeon run is a start followed by a result, as in the story, but the limit is a number of
// runs per day: two for this dungeon.
TEST_F(GameRules, DungeonsCountTheirRunsPerDay) {
    pb::ReqStartDungeonData start;
    start.set_dungeontype(DUNGEON_GOLD);
    start.set_difficult(1);
    pb::ReqSubmitDungeonResultData result;
    result.set_dungeontype(DUNGEON_GOLD);
    result.set_difficult(1);
    result.set_iswin(true);
    // A result without a start is refused, even if it claims a win.
    EXPECT_EQ(h.send(60, result).code(), 1005);
    for (int run = 0; run < 2; ++run) {
        auto started = h.send(59, start);
        ASSERT_EQ(started.code(), 0);
        EXPECT_TRUE(started.find(10)) << "the daily counter is refreshed";
        auto paid = h.send(60, result).body<pb::OnReqSubmitDungeonResultData>(60);
        ASSERT_TRUE(paid);
        EXPECT_GT(paid->rewards_size(), 0);
    }
    // Two runs are used up, so the third start of the day gets 1009, the code for a spent daily
    // limit.
    EXPECT_EQ(h.send(59, start).code(), 1009);
    // Moves the server's clock on by 24 hours, which always lands on the next calendar day.
    h.server().setTimeOffset(86400);
    EXPECT_EQ(h.send(59, start).code(), 0) << "a new day resets the counter";
    start.set_difficult(9);
    // After the reset only one of the two runs is used, so the daily limit cannot be the cause
    // here. Difficulty 9 itself is refused as a bad argument.
    EXPECT_EQ(h.send(59, start).code(), 1004);
}

// The steps build on each other. The player's level has to rise before the hero's can, and the
// fragments must arrive before the star and unlock requests can be paid.
TEST_F(GameRules, HeroesGrowWithinThePlayersLevelAndTheirCosts) {
    pb::ReqHeroLevelUpData up;
    up.set_heroid(10001);
    up.set_count(1);
    EXPECT_EQ(h.send(35, up).code(), 1005) << "a hero cannot pass the player's level";

    auto levelled = useCode("EXP9000");
    ASSERT_EQ(levelled.code(), 0);
    // The level reaches the client in two responses of the same reply, the level-up notice 101 and
    // the profile 103, and both must say 5.
    ASSERT_TRUE(levelled.find(101));
    EXPECT_EQ(levelled.body<pb::OnReqPlayerLevelUpData>(101)->level(), 5);
    EXPECT_EQ(levelled.body<pb::OnReqUserBaseInfoData>(103)->userinfo().level(), 5);

    const int64_t gold = h.currency(CURRENCY_GOLD);
    auto reply = h.send(35, up);
    ASSERT_EQ(reply.code(), 0);
    // The whole id list is compared, so any extra refresh fails the test. The client learns the
    // new hero level from reply 35 itself.
    EXPECT_EQ(reply.ids(), (std::vector<int>{8, 35})) << "the gold refresh, not the hero list";
    EXPECT_EQ(reply.body<pb::OnReqHeroLevelUpData>(35)->level(), 2);
    EXPECT_EQ(h.currency(CURRENCY_GOLD), gold - 50);
    // A count below 1 is refused and changes nothing (it levelled up once).
    const int64_t goldBefore = h.currency(CURRENCY_GOLD);
    for (int count : {0, -3}) {
        pb::ReqHeroLevelUpData bad = up;
        bad.set_count(count);
        EXPECT_EQ(h.send(35, bad).code(), 1004) << count;
    }
    EXPECT_EQ(hero(10001).level(), 2);
    EXPECT_EQ(h.currency(CURRENCY_GOLD), goldBefore);
    // Together with the first step this takes the hero from 2 to 5, which is the player's own
    // level and so the highest it can reach.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(h.send(35, up).code(), 0);
    EXPECT_EQ(hero(10001).level(), 5);

    pb::ReqHeroSkillLevelUpData skill;
    skill.set_heroid(10001);
    skill.set_skillidx(1);
    auto skilled = h.send(37, skill).body<pb::OnReqHeroSkillLevelUpData>(37);
    ASSERT_TRUE(skilled);
    EXPECT_EQ(skilled->skllllevel(), 2);
    EXPECT_EQ(h.send(37, skill).code(), 1005) << "level 2 needs hero level 10";
    skill.set_skillidx(2);
    // The fetch batch shows slot 2 of this hero at skill level 0. A skill at 0 has to be learnt
    // first and cannot be raised.
    EXPECT_EQ(h.send(37, skill).code(), 1005) << "slot 2 is not learnt";

    pb::ReqHeroStarUpData star;
    star.set_heroid(10001);
    // 103 is a result code here. It has nothing to do with the response id 103, the profile, that
    // find() is asked for elsewhere.
    EXPECT_EQ(h.send(36, star).code(), 103) << "no fragments";
    ASSERT_EQ(useCode("FRAGS").code(), 0);
    auto starred = h.send(36, star).body<pb::OnReqHeroStarUpData>(36);
    ASSERT_TRUE(starred);
    EXPECT_EQ(starred->star(), 2);
    // FRAGS gave 100 fragments and the step from star 1 to star 2 costs 10, so 90 are left.
    EXPECT_EQ(starred->leftfrag(), 90);

    pb::ReqUnlockHeroData unlock;
    unlock.set_heroid(10004); // rarity 4 costs 150 fragments
    auto unlocked = h.send(40, unlock).body<pb::OnReqUnlockHeroData>(40);
    ASSERT_TRUE(unlocked);
    EXPECT_EQ(unlocked->heroinfo().heroid(), 10004);
    EXPECT_TRUE(unlocked->heroinfo().isnew());
    EXPECT_EQ(unlocked->leftfrag().count(), 0);
    EXPECT_EQ(h.send(40, unlock).code(), 1005) << "already owned";
    pb::ReqClearHeroNewData seen;
    seen.set_heroid(10004);
    ASSERT_EQ(h.send(41, seen).code(), 0);
    // Read back with a new fetch, so the cleared mark is known to be stored and not only
    // acknowledged.
    EXPECT_FALSE(hero(10004).isnew());
}

TEST_F(GameRules, EquipmentIsWornLockedAndEnhancedOnlyFromFreeItems) {
    auto items = equips();
    // Turns an equipment id of the sample data into the player's own item uid, which the requests
    // need. It searches the snapshot taken at the start; the uids stay usable because items are
    // consumed only by the last request.
    auto uidOf = [&](int equipId) {
        for (const auto& e : items) {
            if (e.equipid() == equipId) return e.uid();
        }
        return std::string();
    };
    const std::string weapon = uidOf(61011);
    // An empty uid means "take off" in request 38, so a missing weapon would otherwise turn the
    // wear requests below into something else.
    ASSERT_FALSE(weapon.empty());

    pb::ReqChangeEquipData wear;
    wear.set_heroid(10002); // attack type 2 cannot use it
    wear.set_equiptype(EQUIP_WEAPON);
    wear.set_equipuid(weapon);
    EXPECT_EQ(h.send(38, wear).code(), 1004);
    wear.set_heroid(10001);
    auto worn = h.send(38, wear).body<pb::OnReqChangeEquipData>(38);
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->equips().at(EQUIP_WEAPON), weapon);
    // The same request with an empty uid empties the slot, and the reply names the item that came
    // off.
    wear.set_equipuid("");
    auto off = h.send(38, wear).body<pb::OnReqChangeEquipData>(38);
    EXPECT_EQ(off->takeoffequip(), weapon);

    pb::ReqAutoEquipData all;
    all.set_heroid(10001);
    // Type 1 puts on the best fit for every slot and type 2 takes everything off. The five sample
    // items fill all five slots.
    all.set_type(1);
    auto dressed = h.send(39, all).body<pb::OnReqAutoEquipData>(39);
    ASSERT_TRUE(dressed);
    EXPECT_EQ(dressed->equips().size(), 5u);
    all.set_type(2);
    auto undressed = h.send(39, all).body<pb::OnReqAutoEquipData>(39);
    // All five items are free again from here on, so the refusals below come from the lock and
    // from self-feeding, not from an item being worn.
    EXPECT_EQ(undressed->takeoffequips_size(), 5);

    const std::string armour = uidOf(61021);
    pb::ReqLockEquipData lock;
    lock.set_uid(armour);
    lock.set_lockorunlock(1);
    EXPECT_TRUE(h.send(42, lock).body<pb::OnReqLockEquipData>(42)->islock());
    pb::ReqEnhanceEquiopData enhance;
    enhance.set_uid(weapon);
    enhance.add_materials(armour);
    EXPECT_EQ(h.send(43, enhance).code(), 1004) << "a locked item is no material";
    // Replaces the locked armour at index 0, so the weapon is now the only material and the only
    // reason for the refusal.
    enhance.set_materials(0, weapon);
    EXPECT_EQ(h.send(43, enhance).code(), 1004) << "an item does not feed itself";
    enhance.set_materials(0, uidOf(61031));
    enhance.add_materials(uidOf(61041));
    const int64_t gold = h.currency(CURRENCY_GOLD);
    auto enhanced = h.send(43, enhance).body<pb::OnReqEnhanceEquiopData>(43);
    ASSERT_TRUE(enhanced);
    EXPECT_EQ(enhanced->exp(), 20) << "two rarity-1 items of level 0 give 10 each";
    EXPECT_EQ(h.currency(CURRENCY_GOLD), gold - 200);
    // Both materials are used up: 5 items less 2 leaves 3. The list is fetched again because the
    // snapshot still holds all five.
    EXPECT_EQ(equips().size(), 3u);
}

TEST_F(GameRules, TeamsAcceptOnlyOwnedHeroesOnce) {
    pb::ReqChangeTeamData change;
    // A reference into the request, so each later edit of the team changes what the next send
    // carries.
    pb::PBTeam& team = *change.mutable_teaminfo();
    team.set_teamtype(TEAM_STORY);
    team.set_teamidx(1);
    team.set_teamce(1234);
    // All six positions are sent, with 0 for an empty one. The two heroes are then written over
    // positions 2 and 5.
    for (int pos = 1; pos <= 6; ++pos) (*team.mutable_slots())[pos] = 0;
    (*team.mutable_slots())[2] = 10002;
    (*team.mutable_slots())[5] = 10001;
    auto saved = h.send(23, change);
    ASSERT_EQ(saved.code(), 0);
    EXPECT_EQ(saved.ids(), (std::vector<int>{23}));
    auto teams = h.fetch<pb::OnReqGetUserTeamData>(15);
    EXPECT_EQ(teams.teams(0).slots().at(5), 10001);
    EXPECT_EQ(teams.teams(0).slots().at(1), 0);
    EXPECT_EQ(teams.teams(0).teamce(), 1234);

    (*team.mutable_slots())[1] = 10001;
    EXPECT_EQ(h.send(23, change).code(), 1004) << "the same hero twice";
    (*team.mutable_slots())[1] = 10009;
    // Hero 10009 replaces the duplicate in position 1, so ownership is the only rule this team
    // breaks.
    EXPECT_EQ(h.send(23, change).code(), 1004) << "a hero not owned";
    team.set_teamtype(3);
    EXPECT_EQ(h.send(23, change).code(), 1004);

    // Updates only the power value of a team and leaves its slots alone. The arena team is the
    // second in the list, hence index 1 below.
    pb::ReqSubmitTeamCEData power;
    power.set_teamtype(TEAM_PVP);
    power.set_teamidx(1);
    power.set_teamce(777);
    ASSERT_EQ(h.send(54, power).code(), 0);
    EXPECT_EQ(h.fetch<pb::OnReqGetUserTeamData>(15).teams(1).teamce(), 777);
}

// The first request for the list puts the player into the arena at rank 11. The player then beats
// the guard at rank 10, and the two change places.
TEST_F(GameRules, ArenaChallengesSwapRanksAndRecordTheFightForBoth) {
    auto list = h.send(30);
    ASSERT_EQ(list.code(), 0);
    auto entries = list.body<pb::OnReqGetPvpListData>(30);
    ASSERT_TRUE(entries);
    const auto own =
        std::find_if(entries->list().begin(), entries->list().end(), [](const auto& e) { return e.rank() == 11; });
    ASSERT_NE(own, entries->list().end()) << "a new challenger joins below the ten guards";
    ASSERT_TRUE(list.find(103)) << "the rank is in the profile";
    // Picks the guard right above the player, so the swap moves each of them by exactly one rank.
    int guard = 0;
    for (const auto& e : entries->list()) {
        if (e.rank() == 10) guard = e.userid();
    }
    ASSERT_NE(guard, 0);

    pb::ReqCheckPvpTargetData check;
    check.set_targetuserid(own->userid());
    EXPECT_EQ(h.send(32, check).code(), 1004) << "not oneself";
    check.set_targetuserid(guard);
    EXPECT_EQ(h.send(32, check).code(), 0);

    pb::ReqSubmitPvpResultData result;
    result.set_targetuserid(guard);
    result.set_iswin(true);
    // The target is valid, as the check above accepted it, but a result counts only after request
    // 33 has opened the fight.
    EXPECT_EQ(h.send(34, result).code(), 1005) << "not started";
    pb::ReqStartPvpData start;
    start.set_targetuserid(guard);
    auto team = h.send(33, start).body<pb::OnReqStartPvpData>(33);
    ASSERT_TRUE(team);
    EXPECT_EQ(team->teamheros().size(), 3u);
    auto fought = h.send(34, result).body<pb::OnReqSubmitPvpResultData>(34);
    ASSERT_TRUE(fought);
    EXPECT_EQ(fought->oldrank(), 11);
    EXPECT_EQ(fought->newrank(), 10);
    EXPECT_EQ(h.currency(CURRENCY_HONOR), 20);
    auto records = h.fetch<pb::OnReqPvpRecordData>(31);
    ASSERT_EQ(records.records_size(), 1);
    EXPECT_EQ(records.records(0).defuserid(), guard);

    pb::ReqGetOtherPlayerInfoData other;
    other.set_userid(guard);
    auto profile = h.send(53, other).body<pb::OnReqGetOtherPlayerInfoData>(53);
    ASSERT_TRUE(profile);
    // Seen from the other side: the beaten guard now holds the player's old rank, so this is a
    // swap and no one else moves.
    EXPECT_EQ(profile->rank(), 11);
    EXPECT_EQ(profile->pvpteamheros().size(), 3u);
}

// Uses one harness for two players. The guid and cookie decide who is speaking, so player A's are
// kept and put back after player B has fought.
TEST_F(GameRules, TheDefenderLearnsOfTheFightWithItsNextReply) {
    ASSERT_EQ(h.send(30).code(), 0); // player A takes rank 11
    const std::string guidA = h.guid;
    // Entering again yields what is needed later in one reply: A's user id as B's target, and a
    // cookie for A to return with.
    const auto enteredA = h.send(5).body<pb::OnReqEnterServerData>(5);
    ASSERT_TRUE(enteredA);
    const int userA = enteredA->userinfo().userid();

    // Another device id gives another guest account. From here the harness carries B's identity
    // until it is switched back.
    ASSERT_TRUE(h.enterAsGuest("second-device")); // player B takes rank 12
    ASSERT_EQ(h.send(30).code(), 0);
    pb::ReqStartPvpData start;
    start.set_targetuserid(userA);
    ASSERT_EQ(h.send(33, start).code(), 0);
    pb::ReqSubmitPvpResultData result;
    result.set_targetuserid(userA);
    result.set_iswin(true);
    EXPECT_EQ(h.send(34, result).body<pb::OnReqSubmitPvpResultData>(34)->newrank(), 11);

    h.guid = guidA;
    h.cookie = enteredA->cookie();
    auto next = h.send(8);
    // A asked only for its currency. The notice 102 is placed ahead of the answer and goes out
    // with whatever request A makes next.
    EXPECT_EQ(next.ids(), (std::vector<int>{102, 8}));
    EXPECT_EQ(h.send(8).ids(), (std::vector<int>{8})) << "told once";
    auto records = h.fetch<pb::OnReqPvpRecordData>(31);
    ASSERT_EQ(records.records_size(), 1);
    EXPECT_TRUE(records.records(0).isnew());
    EXPECT_EQ(records.records(0).defuserid(), userA);
    // Sending the list clears the mark, so the order of the two fetches matters: the first sees
    // the record as new, the second does not.
    EXPECT_FALSE(h.fetch<pb::OnReqPvpRecordData>(31).records(0).isnew()) << "new until sent once";
    pb::ReqGetOtherPlayerInfoData self;
    self.set_userid(userA);
    EXPECT_EQ(h.send(53, self).body<pb::OnReqGetOtherPlayerInfoData>(53)->rank(), 12);
}

// The current floor is the only one that may be started. A win raises it from 1 to 2, and the
// event record must follow.
TEST_F(GameRules, TheTowerClimbsOneFloorPerWinAndResetsBack) {
    pb::ReqStartTowerData start;
    start.set_layer(2);
    EXPECT_EQ(h.send(67, start).code(), 1005) << "only the current floor";
    start.set_layer(1);
    auto floor = h.send(67, start).body<pb::OnReqStartTowerData>(67);
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->battlearray().size(), 3u);
    EXPECT_GT(floor->battlearray().at(1).hp(), 0);
    pb::ReqSubmitTowerResultData result;
    result.set_layer(1);
    result.set_iswin(true);
    auto won = h.send(68, result).body<pb::OnReqSubmitTowerResultData>(68);
    ASSERT_TRUE(won);
    EXPECT_EQ(won->curlayer(), 2);
    EXPECT_EQ(h.currency(CURRENCY_HONOR), 25);
    EXPECT_EQ(count(22, EVENT_TOWER_LAYER), 2);

    pb::ReqResetTowerData reset;
    // Mode 1 needs a cleared tower, so it is refused on floor 2. Mode 2 works at once and goes
    // back to floor 1, after which there is nothing left to reset.
    reset.set_mode(1);
    reset.set_layer(1);
    EXPECT_EQ(h.send(69, reset).code(), 1005) << "the tower is not cleared";
    reset.set_mode(2);
    EXPECT_EQ(h.send(69, reset).body<pb::OnReqResetTowerData>(69)->curlayer(), 1);
    EXPECT_EQ(h.send(69, reset).code(), 1004) << "already at floor 1";
}

TEST_F(GameRules, SummonsAreFreeOncePerDayThenCostDiamonds) {
    auto free = h.send(44);
    ASSERT_EQ(free.code(), 0);
    EXPECT_TRUE(free.body<pb::OnReqOneGashData>(44)->has_reward());
    // The first summon of the day leaves the 500 diamonds untouched. The second costs 280, which
    // gives 220, too few for a third.
    EXPECT_EQ(h.currency(CURRENCY_DIAMOND), 500);
    ASSERT_EQ(h.send(44).code(), 0);
    EXPECT_EQ(h.currency(CURRENCY_DIAMOND), 220);
    EXPECT_EQ(h.send(44).code(), 1007);
    EXPECT_EQ(h.send(45).code(), 1007);
    ASSERT_EQ(useCode("RICH").code(), 0);
    auto ten = h.send(45).body<pb::OnReqTenGashData>(45);
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->rewards_size(), 10);
    // A drawn hero may be turned into fragments, and then the reward must be of the fragment kind.
    // The draws need not contain such a case, so the check is conditional.
    for (const auto& r : ten->rewards()) {
        if (r.isherotran()) {
            EXPECT_EQ(r.maintype(), REWARD_FRAG);
        }
    }
}

TEST_F(GameRules, ShopsSellEachSlotOnceAndRefreshForDiamonds) {
    pb::ReqShopBuyData buy;
    buy.set_shoptype(SHOP_TRAVEL);
    buy.set_idx(99);
    EXPECT_EQ(h.send(48, buy).code(), 103);
    ASSERT_EQ(useCode("RICH").code(), 0);
    // Slots are numbered from 1 in the request, while the fetched list starts at 0: slot 1 is
    // items(0).
    buy.set_idx(1);
    ASSERT_EQ(h.send(48, buy).code(), 0);
    EXPECT_EQ(h.send(48, buy).code(), 102);
    EXPECT_TRUE(h.fetch<pb::OnReqGetUserShopInfoData>(19).infos(0).items(0).issold());
    buy.set_shoptype(SHOP_PVP);
    // Slot 1 of this shop is priced in honour, and the RICH code grants none, so the refusal is
    // about the price and not the slot.
    EXPECT_EQ(h.send(48, buy).code(), 101) << "no honour coins";

    pb::ReqRefreshShopData refresh;
    refresh.set_shoptype(SHOP_TRAVEL);
    // Read after the purchase, so the difference of 20 is the refresh alone. The refresh also puts
    // slot 1 back on sale.
    const int64_t diamonds = h.currency(CURRENCY_DIAMOND);
    auto refreshed = h.send(47, refresh).body<pb::OnReqRefreshShopData>(47);
    ASSERT_TRUE(refreshed);
    EXPECT_FALSE(refreshed->info().items(0).issold());
    EXPECT_EQ(h.currency(CURRENCY_DIAMOND), diamonds - 20);
}

// The sample quests, one per kind of deed: 1 pass stage 1 of chapter 1, 2 pass five stages, 3 own five heroes,
// 4 enhance ten times, 5 win three story battles, 6 summon once, 7 win a dungeon, 8 log in. Each deed moves only
// the quests of its own kind, never past their targets.
TEST_F(GameRules, EachQuestCountsOnlyItsOwnKindOfDeed) {
    // Enhances the first item with the second, whichever they are. The list is fetched inside the
    // lambda so that it never names an item already consumed.
    auto enhanceOnce = [&] {
        const auto items = equips();
        ASSERT_GE(items.size(), 2u);
        pb::ReqEnhanceEquiopData enhance;
        enhance.set_uid(items[0].uid());
        enhance.add_materials(items[1].uid());
        ASSERT_EQ(h.send(43, enhance).code(), 0);
    };
    auto winDungeon = [&] {
        pb::ReqStartDungeonData start;
        start.set_dungeontype(DUNGEON_GOLD);
        start.set_difficult(1);
        ASSERT_EQ(h.send(59, start).code(), 0);
        pb::ReqSubmitDungeonResultData result;
        result.set_dungeontype(DUNGEON_GOLD);
        result.set_difficult(1);
        result.set_iswin(true);
        ASSERT_EQ(h.send(60, result).code(), 0);
    };
    // Each step lists the quests it concerns. The second win of stage 1 moves quest 5 from 1 to 2
    // but leaves quest 2 at 1, as that one counts stages and not wins. The fourth win leaves quest
    // 5 at its target of 3.
    const struct {
        const char* deed;
        std::function<void()> act;
        std::map<int, int> progress; // quest id -> progress after the deed; quest 3 follows the heroes held
    } steps[] = {
        {"entering the server", [] {}, {{1, 0}, {2, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 1}}},
        {"a first win of stage 1", [&] { winStage(110001, 1); }, {{1, 1}, {2, 1}, {5, 1}}},
        {"a lost battle",
         [&] {
             ASSERT_EQ(startStage(110001, 2).code(), 0);
             ASSERT_EQ(finishStage(110001, 2, false).code(), 0);
         },
         {{1, 1}, {2, 1}, {5, 1}}},
        {"a second win of stage 1", [&] { winStage(110001, 1); }, {{1, 1}, {2, 1}, {5, 2}}},
        {"a first win of stage 2", [&] { winStage(110001, 2); }, {{1, 1}, {2, 2}, {5, 3}}},
        {"a fourth win", [&] { winStage(110001, 3); }, {{2, 3}, {5, 3}}},
        {"a summon", [&] { ASSERT_EQ(h.send(44).code(), 0); }, {{6, 1}}},
        {"an enhancement", enhanceOnce, {{4, 1}}},
        {"a dungeon win", winDungeon, {{7, 1}}},
        {"entering again", [&] { ASSERT_TRUE(h.enterAsGuest()); }, {{8, 1}}},
    };
    // Carries the progress over from step to step. A quest that a step does not list must keep its
    // old value, so a deed that moves a foreign quest makes the comparison fail.
    std::map<int, int> expected;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.deed);
        step.act();
        for (const auto& [id, progress] : step.progress) expected[id] = progress;
        const auto quests = h.fetch<pb::OnReqGetUserQuestData>(18);
        std::map<int, int> now;
        for (const auto& q : quests.quests()) now[q.questid()] = q.progress();
        const int heroes = h.fetch<pb::OnReqGetUserHeroData>(11).heroes_size();
        // The summon may or may not add a hero, so quest 3 has no fixed number. It is worked out
        // from the heroes held, up to its target of 5.
        EXPECT_EQ(now[3], std::min(5, heroes)) << "heroes owned";
        // Quest 3 has been checked on its own and is not in the expected map, so it has to go
        // before the maps are compared.
        now.erase(3);
        EXPECT_EQ(now, expected);
    }
}

TEST_F(GameRules, AClaimSendsTheClaimedRecordAheadOfItsReplyAndASecondClaimSaysSo) {
    pb::ReqCompleteQuestData quest;
    quest.set_questid(1);
    auto early = h.send(46, quest);
    EXPECT_EQ(early.code(), 1005);
    // An unfinished quest and a claimed one share the code 1005. Only the text tells the player
    // which it is, so both texts are compared.
    EXPECT_EQ(early.own().rstmessage(), "任务未完成。");
    winStage(110001, 1);

    auto done = h.send(46, quest);
    ASSERT_EQ(done.code(), 0);
    EXPECT_EQ(done.body<pb::OnReqCompleteQuestData>(46)->rewards_size(), 2);
    const std::vector<int> ids = done.ids();
    const auto refresh = std::find(ids.begin(), ids.end(), 18);
    ASSERT_NE(refresh, ids.end()) << "the quest records are refreshed";
    // The client needs the claimed state before it handles the reply itself, so the position in
    // the list is checked and not only the presence.
    EXPECT_LT(refresh - ids.begin(), std::find(ids.begin(), ids.end(), 46) - ids.begin()) << "ahead of reply 46";
    int state = 0;
    const auto records = done.body<pb::OnReqGetUserQuestData>(18);
    ASSERT_TRUE(records);
    for (const auto& q : records->quests()) {
        if (q.questid() == 1) state = q.state();
    }
    EXPECT_EQ(state, 2) << "claimed";

    auto again = h.send(46, quest);
    EXPECT_EQ(again.code(), 1005);
    EXPECT_EQ(again.own().rstmessage(), "任务奖励已领取。");
    quest.set_questid(99);
    EXPECT_EQ(h.send(46, quest).code(), 1004) << "no such quest";
}

TEST_F(GameRules, QuickBuysAndGiftCodes) {
    pb::ReqQuickBuyPowerData power;
    power.set_powertype(POWER_STORY);
    const int before = h.power(POWER_STORY);
    auto bought = h.send(49, power);
    ASSERT_EQ(bought.code(), 0);
    EXPECT_EQ(bought.ids(), (std::vector<int>{8, 9, 49}));
    // Bought power is added on top of the cap: a new player at 61 of 61 goes to 181.
    EXPECT_EQ(h.power(POWER_STORY), before + 120);
    const int64_t gold = h.currency(CURRENCY_GOLD);
    ASSERT_EQ(h.send(50).code(), 0);
    EXPECT_EQ(h.currency(CURRENCY_GOLD), gold + 10000);

    EXPECT_EQ(useCode("QMDEV2026").body<pb::OnReqUseRewardCodeData>(63)->rewards_size(), 2);
    EXPECT_EQ(useCode("QMDEV2026").code(), 1015);
    // The correct spelling has been used already, so a match without regard to case would answer
    // 1015. 1014 shows that the code was not recognised at all.
    EXPECT_EQ(useCode("qmdev2026").code(), 1014) << "codes are taken exactly as typed";
    EXPECT_EQ(useCode(" QMDEV2026").code(), 1014);
}

// An order is placed with 61 and then polled with 62. Delivery happens in the poll that first
// finds it paid, and only that first time.
TEST_F(GameRules, APaidOrderIsDeliveredOnceAndUnlocksTheChargeRewards) {
    EXPECT_EQ(h.send(66).code(), 1005) << "nothing paid yet";
    EXPECT_EQ(h.send(70).code(), 1005) << "no VIP level yet";
    pb::ReqPayOrderNumData order;
    order.set_id(100004); // 198 元: one VIP point each, VIP 1 from 60
    auto placed = h.send(61, order).body<pb::OnReqPayOrderNumData>(61);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->payid(), 100004);
    pb::ReqGetBuyRewardData poll;
    poll.set_orderid(placed->ordernum());

    // Sets what the publisher answers for orders from now on. The poll itself succeeds and passes
    // the status on, with nothing delivered.
    h.server().setPayOutcome(10);
    EXPECT_EQ(h.send(62, poll).body<pb::OnReqGetBuyRewardData>(62)->orderstatus(), 10);
    EXPECT_EQ(h.currency(CURRENCY_DIAMOND), 500) << "not delivered while the publisher has not paid";
    h.server().setPayOutcome(100);
    auto delivered = h.send(62, poll);
    ASSERT_EQ(delivered.body<pb::OnReqGetBuyRewardData>(62)->orderstatus(), 100);
    EXPECT_EQ(delivered.body<pb::OnReqGetBuyRewardData>(62)->shopid(), 100004);
    const auto profile = delivered.body<pb::OnReqUserBaseInfoData>(103)->userinfo();
    EXPECT_EQ(profile.vippoint(), 198);
    EXPECT_EQ(profile.viplevel(), 1);
    // The order pays 1980 diamonds on top of the 500 of a new player. The next poll reports 100
    // again but must leave this sum as it is.
    EXPECT_EQ(h.currency(CURRENCY_DIAMOND), 2480);
    ASSERT_EQ(h.send(62, poll).body<pb::OnReqGetBuyRewardData>(62)->orderstatus(), 100);
    EXPECT_EQ(h.currency(CURRENCY_DIAMOND), 2480) << "delivered once";
    poll.set_orderid("not-an-order");
    EXPECT_EQ(h.send(62, poll).code(), 1004);

    ASSERT_EQ(h.send(66).code(), 0);
    EXPECT_EQ(h.send(66).code(), 1005);
    ASSERT_EQ(h.send(70).code(), 0);
    EXPECT_EQ(h.send(70).code(), 1005) << "once a day";
    pb::ReqGetVipGiftRewardData gift;
    gift.set_giftlevel(2);
    // The player has VIP level 1, so the gift of level 2 is out of reach while that of level 1 is
    // paid.
    EXPECT_EQ(h.send(71, gift).code(), 1005);
    gift.set_giftlevel(1);
    EXPECT_EQ(h.send(71, gift).body<pb::OnReqGetVipGiftRewardData>(71)->rewards_size(), 2);
    EXPECT_EQ(count(21, GAME_VIP_GIFT_LEVEL), 1);

    EXPECT_EQ(h.send(6).code(), 1005) << "no month card";
    order.set_id(100007);
    // The outcome is still 100 from before, so a single poll delivers the month card. Its reward
    // can then be taken once.
    poll.set_orderid(h.send(61, order).body<pb::OnReqPayOrderNumData>(61)->ordernum());
    ASSERT_EQ(h.send(62, poll).code(), 0);
    ASSERT_EQ(h.send(6).code(), 0);
    EXPECT_EQ(h.send(6).code(), 1005);
}

TEST_F(GameRules, RankListsComeInPagesUntilTheLastOne) {
    auto options = DevServerHarness::testOptions();
    // The page size is fixed when a server is built, so this test starts a second harness beside
    // the fixture's own. Four a page gives pages of 4, 4 and 3.
    options.rankPageSize = 4;
    DevServerHarness small(options);
    ASSERT_TRUE(small.enterAsGuest());
    ASSERT_EQ(small.send(30).code(), 0); // seeds the arena's ten guards
    pb::ReqRankListData page;
    page.set_ranklisttype(RANK_LEVEL);
    int pages = 0;
    bool end = false;
    int playerRank = 0;
    // Pages count from 0, and the limit of 10 stops the loop should the end mark never come.
    while (!end && pages < 10) {
        page.set_page(pages++);
        auto reply = small.send(52, page).body<pb::OnReqRankListData>(52);
        ASSERT_TRUE(reply);
        end = reply->isend();
        // The player's own rank is taken from the first page only. The order of the scores is
        // checked within each page.
        if (reply->page() == 0) playerRank = reply->playerrank();
        for (int i = 1; i < reply->list_size(); ++i) EXPECT_GE(reply->list(i - 1).score(), reply->list(i).score());
    }
    EXPECT_EQ(pages, 3) << "eleven players, four a page";
    EXPECT_EQ(playerRank, 11) << "the guards outrank a level-1 player";
    page.set_ranklisttype(4);
    EXPECT_EQ(small.send(52, page).code(), 1004);
}

TEST_F(GameRules, NamesChangeFreeOnceThenForDiamondsAndRefuseForbiddenWords) {
    pb::ReqChangeNameData name;
    name.set_name("新的名字");
    auto renamed = h.send(7, name);
    ASSERT_EQ(renamed.code(), 0);
    EXPECT_EQ(renamed.body<pb::OnReqUserBaseInfoData>(103)->userinfo().nickname(), "新的名字");
    EXPECT_EQ(h.currency(CURRENCY_DIAMOND), 500);
    name.set_name("第二个名字");
    ASSERT_EQ(h.send(7, name).code(), 0);
    // The first change was free and left 500 diamonds. The second costs 100. The 400 left would
    // pay for another, so the refusals below are about the names.
    EXPECT_EQ(h.currency(CURRENCY_DIAMOND), 400);
    // An empty name, a control character and too many bytes. The limit counts bytes, and a Chinese
    // character takes three in UTF-8, so the five-character name above uses 15 of the 24.
    for (const char* bad : {"", "tab\tname", "a name far longer than twenty-four bytes"}) {
        name.set_name(bad);
        EXPECT_EQ(h.send(7, name).code(), 1013) << bad;
    }

    // The guide step is saved without any refresh in the reply, so it is read back from the game
    // records, where its type and index are two separate counters.
    pb::ReqUpdateGuideStepData guide;
    guide.set_guidetype(5);
    guide.set_guideindex(3);
    auto saved = h.send(64, guide);
    ASSERT_EQ(saved.code(), 0);
    EXPECT_EQ(saved.ids(), (std::vector<int>{64}));
    EXPECT_EQ(count(21, GAME_GUIDE_TYPE), 5);
    EXPECT_EQ(count(21, GAME_GUIDE_INDEX), 3);
}

} // namespace
