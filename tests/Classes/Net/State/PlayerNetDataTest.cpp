// The player-state container: lookups that never create, writers that create or do nothing,
// live records, the value builders and what clear keeps.

#include <gtest/gtest.h>

#include <functional>

#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Net/State/StateFixture.h"

namespace {
using namespace statetest;

// Drives the state container from both sides: records are planted in its public maps and read
// through getters, or written through setters and read back from the maps. recordCount() is the
// shared probe, since a lookup or refused write that slipped in a default entry would raise the
// sum. Loops over writers call resetAll() before each case so that the count belongs to one
// writer. The experience and hero value tests load the standard tables first, because those
// results are computed from table rows.
class PlayerNetDataTest : public StateTest {
protected:
    // Every collection of the state, so a test can tell that nothing was created.
    size_t recordCount() {
        // The account's server lists and the profile pointer are not part of this sum, so the
        // clear test checks them separately. A collection missing here could gain a record without
        // any test noticing.
        PlayerNetData* p = player();
        return p->m_Currencies.size() + p->m_Powers.size() + p->m_DailyLimits.size() + p->m_TimeRecords.size() +
            p->m_GameRecords.size() + p->m_EventRecords.size() + p->m_Heroes.size() + p->m_Equips.size() +
            p->m_Frags.size() + p->m_NormalStageRecords.size() + p->m_HardStageRecords.size() +
            p->m_ChapterBoxRecords.size() + p->m_StoryTeams.size() + p->m_PvpTeams.size() + p->m_Quests.size() +
            p->m_SpecialItems.size() + p->m_ShopInfos.size() + p->m_BigServers.size();
    }

    pb::PBShopInfo& shopWithGoods(int count) {
        pb::PBShopInfo shop;
        shop.set_shoptype(SHOP_TRAVEL);
        // idx starts at 1 while the shop calls take a position starting at 0, so the goods at
        // position 2 carry idx 3.
        for (int i = 0; i < count; ++i) shop.add_items()->set_idx(i + 1);
        player()->m_ShopInfos[SHOP_TRAVEL] = shop;
        // Returns the entry inside the state, not the local message that was copied into it, so
        // edits through the reference reach the player's shop.
        return player()->m_ShopInfos[SHOP_TRAVEL];
    }
};

TEST_F(PlayerNetDataTest, LookupsOfAbsentKeysAnswerEmptyAndCreateNothing) {
    PlayerNetData* p = player();
    // The kind of empty answer depends on the getter: counts and progress give 0, record getters
    // give nullptr, which callers must test, and value builders give a default value.
    EXPECT_EQ(p->getCurrency(CURRENCY_GOLD), 0);
    EXPECT_EQ(p->getPower(POWER_STORY), nullptr);
    EXPECT_EQ(p->getDailyLimit(DAILY_DUNGEON_1), nullptr);
    EXPECT_EQ(p->getTimeRecord(TIME_MONTH_CARD_END), 0);
    EXPECT_EQ(p->getGameRecord(GAME_RENAME_COUNT), 0);
    EXPECT_EQ(p->getEventRecord(EVENT_TOWER_LAYER), 0);
    EXPECT_EQ(p->getHero(1), nullptr);
    EXPECT_EQ(p->getFrag(1), 0);
    EXPECT_EQ(p->getEquip("none"), nullptr);
    EXPECT_EQ(p->getSpecial(SPECIAL_SWEEP_TICKET), 0);
    EXPECT_EQ(p->getQuestRecord(5), nullptr);
    EXPECT_EQ(p->getQuestProgress(5), 0);
    EXPECT_EQ(p->getChapterBoxRecord(110001), nullptr);
    EXPECT_EQ(p->getStageRecord(STORY_NORMAL, 110001, 1), nullptr);
    EXPECT_EQ(p->getTeam(TEAM_STORY, 1), nullptr);
    EXPECT_TRUE(p->getAllTeam().empty());
    EXPECT_EQ(p->getShopInfo(SHOP_PVP), nullptr);
    EXPECT_EQ(p->getShopItem(SHOP_PVP, 0), nullptr);
    EXPECT_EQ(p->getBigServer(3), nullptr);
    EXPECT_TRUE(p->getEquipValue("none").uid.empty());
    EXPECT_EQ(p->getHeroValue(1).power, 0);
    // A hero that is not owned still reports level 1, not 0, so the level cannot tell whether the
    // hero exists; getHero() can.
    EXPECT_EQ(p->getHeroValue(1).level, 1);
    // Comes after all the lookups on purpose: a getter that used a map's operator[] would have
    // inserted a default entry for its missing key, and the total would no longer be 0.
    EXPECT_EQ(recordCount(), 0u);
}

// Which writers create a missing record and which leave the state as it is.
TEST_F(PlayerNetDataTest, SettersCreateOnlyTheRecordsThatMayBeCreated) {
    struct Case {
        const char* name;
        std::function<void(PlayerNetData*)> write;
        std::function<bool(PlayerNetData*)> created;
    };
    const Case creating[] = {
        {"event record", [](PlayerNetData* p) { p->setEventRecord(EVENT_TOWER_LAYER, 7); },
         [](PlayerNetData* p) {
             // A created record must also carry its own key in its type field; checking the value
             // alone would miss a record stored under the right key but left unlabelled.
             return p->getEventRecord(EVENT_TOWER_LAYER) == 7 &&
                 p->m_EventRecords.at(EVENT_TOWER_LAYER).type() == EVENT_TOWER_LAYER;
         }},
        {"special item", [](PlayerNetData* p) { p->setSpecial(SPECIAL_SWEEP_TICKET, 3); },
         [](PlayerNetData* p) {
             return p->getSpecial(SPECIAL_SWEEP_TICKET) == 3 &&
                 p->m_SpecialItems.at(SPECIAL_SWEEP_TICKET).itemid() == SPECIAL_SWEEP_TICKET;
         }},
        {"fragments", [](PlayerNetData* p) { p->setFrag(9, 12); },
         [](PlayerNetData* p) { return p->getFrag(9) == 12 && p->m_Frags.at(9).heroid() == 9; }},
        {"chapter box", [](PlayerNetData* p) { p->setChapterBoxRecord(STORY_HARD, 120001, true); },
         [](PlayerNetData* p) {
             // The lookup takes the chapter alone, so the story type given to the setter can only
             // be confirmed from the record itself. The null test comes first because the
             // remaining checks go through the pointer.
             const auto* box = p->getChapterBoxRecord(120001);
             return box && box->isgot() && box->storytype() == STORY_HARD && box->chapterid() == 120001;
         }},
    };
    for (const Case& c : creating) {
        resetAll();
        c.write(player());
        EXPECT_TRUE(c.created(player())) << c.name;
        // Exactly one record: the setter made the one it names and nothing beside it.
        EXPECT_EQ(recordCount(), 1u) << c.name;
    }

    // These writers change parts of a record that must already exist. With an empty state each has
    // to return without crashing and without making a hero, piece or shop that holds only the
    // written field.
    const std::pair<const char*, std::function<void(PlayerNetData*)>> inert[] = {
        {"add power", [](PlayerNetData* p) { p->addPower(POWER_STORY, 3); }},
        {"hero level", [](PlayerNetData* p) { p->setHeroLevel(1, 5); }},
        {"hero star", [](PlayerNetData* p) { p->setHeroStar(1, 5); }},
        {"hero skill", [](PlayerNetData* p) { p->setHeroSkillLevel(1, 2, 5); }},
        {"hero equip",
         [](PlayerNetData* p) {
             p->setHeroEquip(1, {{1, "u"}});
         }},
        {"equip hero", [](PlayerNetData* p) { p->setEquipHero("u", 1); }},
        {"equip lock", [](PlayerNetData* p) { p->setEquipLock("u", true); }},
        {"equip exp", [](PlayerNetData* p) { p->setEquipExp("u", 500); }},
        {"remove equip",
         [](PlayerNetData* p) {
             p->removeEquip({"u", "v"});
         }},
        {"shop sold", [](PlayerNetData* p) { p->setShopItemSold(SHOP_TRAVEL, 0, true); }},
        {"stage of story type 3",
         [](PlayerNetData* p) {
             // Story type 3 is neither normal nor hard, so the record belongs in neither stage map
             // and has to be dropped, not filed under one of them.
             pb::PBStageRecord r;
             r.set_storytype(3);
             r.set_chapterid(130001);
             r.set_stageid(1);
             p->addStageRecord(r);
         }},
    };
    for (const auto& [name, write] : inert) {
        resetAll();
        write(player());
        EXPECT_EQ(recordCount(), 0u) << name;
    }
}

TEST_F(PlayerNetDataTest, AddPowerCapsAtMaxAndStampsTheServerTime) {
    player()->m_TimeOffset = 50;
    struct Case {
        int count;
        int amount;
        int expected;
    };
    // 8 + 3 would be 11 and is cut to the maximum of 10, while 5 + 3 stays 8. The last two cases
    // leave the count unchanged, one already full and one adding 0, and still expect a new time
    // stamp.
    for (const Case c : {Case{8, 3, 10}, Case{5, 3, 8}, Case{10, 1, 10}, Case{0, 0, 0}}) {
        pb::PBPower power;
        power.set_type(POWER_PVP);
        power.set_count(c.count);
        power.set_max(10);
        // An old stamp that differs from the expected one, so the check below fails if addPower()
        // leaves the time alone.
        power.set_refreshtime(7);
        player()->m_Powers[POWER_PVP] = power;
        player()->addPower(POWER_PVP, c.amount);
        EXPECT_EQ(player()->getPower(POWER_PVP)->count(), c.expected) << c.count << " + " << c.amount;
        // The stamp is server time, meaning the device clock plus the offset of 50, not the bare
        // device clock.
        EXPECT_EQ(player()->getPower(POWER_PVP)->refreshtime(), m_deviceNow + 50);
    }
}

TEST_F(PlayerNetDataTest, TeamsStagesAndShopGoodsAreFoundOnlyWhereStored) {
    team(TEAM_STORY, 0, {{1, 5}});
    team(TEAM_PVP, 1, {{1, 6}});
    // A story team at index 0 and a PvP team at index 1 exist; asking for story at index 1 must
    // not find either of them.
    EXPECT_EQ(player()->getTeam(TEAM_STORY, 1), nullptr);
    EXPECT_NE(player()->getTeam(TEAM_STORY, 0), nullptr);
    EXPECT_EQ(player()->getTeam(static_cast<TeamType>(3), 0), nullptr);
    const auto all = player()->getAllTeam();
    // Stops the test here when the size is wrong, because the next lines index the list and would
    // read past its end.
    ASSERT_EQ(all.size(), 2u);
    // Story teams come before PvP teams in the combined list.
    EXPECT_EQ(all[0]->teamtype(), TEAM_STORY);
    EXPECT_EQ(all[1]->teamtype(), TEAM_PVP);

    player()->addStageRecord(stage(STORY_HARD, 120001, 2, STAGE_OPEN));
    EXPECT_NE(player()->getStageRecord(STORY_HARD, 120001, 2), nullptr);
    // The same chapter and stage numbers under the other story type must find nothing, as normal
    // and hard records are kept apart.
    EXPECT_EQ(player()->getStageRecord(STORY_NORMAL, 120001, 2), nullptr);
    EXPECT_EQ(player()->getStageRecord(static_cast<StoryType>(3), 120001, 2), nullptr);

    shopWithGoods(3);
    // With three goods the valid positions are 0 to 2, so these are the nearest invalid ones on
    // each side. The read gives nullptr and the write must leave all goods unsold, which the loop
    // after this one confirms.
    for (int index : {-1, 3}) {
        EXPECT_EQ(player()->getShopItem(SHOP_TRAVEL, index), nullptr) << index;
        player()->setShopItemSold(SHOP_TRAVEL, index, true);
    }
    for (const auto& item : player()->getShopInfo(SHOP_TRAVEL)->items()) EXPECT_FALSE(item.issold());
    player()->setShopItemSold(SHOP_TRAVEL, 2, true);
    EXPECT_TRUE(player()->getShopItem(SHOP_TRAVEL, 2)->issold());
    EXPECT_EQ(player()->getShopItem(SHOP_TRAVEL, 2)->idx(), 3);
}

TEST_F(PlayerNetDataTest, AddersKeepWhatIsAlreadyStoredAndGettersAreLive) {
    player()->addStageRecord(stage(STORY_NORMAL, 110001, 1, STAGE_PASSED, 3));
    // The second add for the same stage is ignored as a whole, so a passed stage with three stars
    // cannot fall back to open with none. Updating an existing stage has to go through its live
    // pointer.
    player()->addStageRecord(stage(STORY_NORMAL, 110001, 1, STAGE_OPEN, 0));
    EXPECT_EQ(player()->getStageRecord(STORY_NORMAL, 110001, 1)->stagestate(), STAGE_PASSED);
    EXPECT_TRUE(player()->getStageRecord(STORY_NORMAL, 110001, 1)->star3());

    hero(1, 30, 4);
    pb::PBHero other;
    other.set_heroid(1);
    other.set_level(2);
    // Hero 1 is already held at level 30, so this level 2 copy is dropped; the same message under
    // id 2 is new and gets stored.
    player()->addHero(other);
    EXPECT_EQ(player()->getHero(1)->level(), 30);
    other.set_heroid(2);
    player()->addHero(other);
    EXPECT_EQ(player()->getHero(2)->level(), 2);

    // A change through the pointer is the state; inserting more records does not move it.
    pb::PBStageRecord* live = player()->getStageRecord(STORY_NORMAL, 110001, 1);
    live->set_dailycount(4);
    // Adds 48 more records, chapters 110002 to 110049. Storage that moves its elements when it
    // grows, such as a vector, would leave the earlier pointer dangling and break callers that
    // hold one.
    for (int s = 2; s < 50; ++s) player()->addStageRecord(stage(STORY_NORMAL, 110000 + s, 1, STAGE_OPEN));
    EXPECT_EQ(player()->getStageRecord(STORY_NORMAL, 110001, 1), live);
    EXPECT_EQ(live->dailycount(), 4);
}

TEST_F(PlayerNetDataTest, HeroWritersTouchOnlyWhatTheyName) {
    equip("A", 101, 1);
    equip("B", 102, 0);
    equip("C", 102, 1);
    hero(1, 10, 2, {{1, 3}}, {{1, "A"}, {2, "C"}});

    // Names slot 2 only, so slot 1 keeps A. B learns its new wearer, but the displaced C still
    // says hero 1 until someone clears it.
    player()->setHeroEquip(1, {{2, "B"}});
    // Taken once and read again after later setters, which works because those setters edit the
    // stored hero in place.
    const pb::PBHero* h = player()->getHero(1);
    EXPECT_EQ(h->equips().at(1), "A");
    EXPECT_EQ(h->equips().at(2), "B");
    EXPECT_EQ(player()->getEquip("B")->heroid(), 1);
    EXPECT_EQ(player()->getEquip("C")->heroid(), 1) << "taking C off is the reply handler's call";

    // Slot 2 did not exist on this hero and is added, whereas the next call overwrites slot 1,
    // raising it from 3 to 4.
    player()->setHeroSkillLevel(1, 2, 5);
    player()->setHeroSkillLevel(1, 1, 4);
    EXPECT_EQ(h->skilllevels().at(1), 4);
    EXPECT_EQ(h->skilllevels().at(2), 5);
    player()->setHeroLevel(1, 11);
    player()->setHeroStar(1, 3);
    EXPECT_EQ(h->level(), 11);
    EXPECT_EQ(h->star(), 3);

    player()->setEquipLock("A", true);
    EXPECT_TRUE(player()->getEquip("A")->islock());
}

// Levels 0..3 of rarity 1 need 100, 200, 300 and 400 experience.
TEST_F(PlayerNetDataTest, SetEquipExpRecomputesTheLevelFromTheEnhanceTable) {
    valuetest::standardTables(m_files).load();
    equip("u", 101, 0, 0, 0);
    struct Case {
        int exp;
        int level;
    };
    // 100 reaches level 1, and 600 is 100 + 200 + 300, so level 3, where 5000 stays as well. The
    // closing 299 is one short of the 300 needed for level 2 and follows a level 3 result, which
    // shows that the level is worked out afresh and may go down.
    for (const Case c : {Case{99, 0}, Case{100, 1}, Case{600, 3}, Case{5000, 3}, Case{299, 1}}) {
        player()->setEquipExp("u", c.exp);
        EXPECT_EQ(player()->getEquip("u")->exp(), c.exp);
        EXPECT_EQ(player()->getEquip("u")->level(), c.level) << c.exp;
    }
    // No row for the equipment id: the experience is stored, the level stays.
    equip("x", 999, 0, 2, 0);
    // With a rarity 1 row this much experience would give level 3, so a level that remains 2 shows
    // the recalculation was skipped.
    player()->setEquipExp("x", 5000);
    EXPECT_EQ(player()->getEquip("x")->exp(), 5000);
    EXPECT_EQ(player()->getEquip("x")->level(), 2);
}

TEST_F(PlayerNetDataTest, RemoveEquipSkipsUidsNotStored) {
    equip("a", 101);
    equip("c", 101);
    equip("d", 101);
    // The unknown b sits between two stored uids, so stopping at the first miss would leave c
    // behind.
    player()->removeEquip({"a", "b", "c"});
    EXPECT_EQ(player()->getEquip("a"), nullptr);
    EXPECT_EQ(player()->getEquip("c"), nullptr);
    EXPECT_NE(player()->getEquip("d"), nullptr);
}

TEST_F(PlayerNetDataTest, HeroValueUsesTheWornPiecesAndLeavesAMissingUidEmpty) {
    valuetest::standardTables(m_files).load();
    equip("w", 101, 1, 5);
    // One slot of each kind: a piece the player holds, a uid with no stored piece, and an empty
    // uid.
    hero(1, 10, 3, {{1, 2}}, {{EQUIP_WEAPON, "w"}, {EQUIP_ARMOR, "gone"}, {EQUIP_BOOTS, ""}});

    const QMHeroValue v = player()->getHeroValue(1);
    EXPECT_EQ(v.heroId, 1);
    EXPECT_EQ(v.level, 10);
    EXPECT_EQ(v.star, 3);
    EXPECT_EQ(v.skillLevels.at(1), 2);
    EXPECT_EQ(v.equips(EQUIP_WEAPON), "w");
    EXPECT_EQ(v.equips(EQUIP_ARMOR), "") << "a uid the player does not hold is an empty slot";
    // equips() gives an empty string for the lost uid, so the map is counted as well to show that
    // no blank piece was put in for the slot.
    EXPECT_EQ(v.equipValues.count(EQUIP_ARMOR), 0u);
    EXPECT_EQ(v.equipValues.count(EQUIP_BOOTS), 0u);
    EXPECT_EQ(v.equipAttack, 75); // physical 50 at level 5
    // Expected through the same upgrade function and cut to a whole number, so this checks that
    // the worn piece's health reaches the hero, not the formula itself.
    EXPECT_EQ(v.equipHp, static_cast<int>(QMUpgradeFunc::calEquipmentValue(5, EquipPropType::Hp, 10.9f)));

    const QMEquipmentValue e = player()->getEquipValue("w");
    // Compares addresses: source points at the stored record, so it is usable only as long as that
    // piece remains in the state.
    EXPECT_EQ(e.source, player()->getEquip("w"));
    EXPECT_EQ(e.level, 5);
}

TEST_F(PlayerNetDataTest, ClearEmptiesEveryCollectionAndKeepsTheIdentity) {
    PlayerNetData* p = player();
    p->m_Guid = "guid";
    p->m_AccountId = "acc";
    p->m_ServerId = 3;
    p->m_Cookie = "cookie";
    p->m_LastLoginServerId = 2;
    // Set to a value other than 0 so that its survival through clear() can be told from a reset.
    // Server time is the device clock plus this offset, so it stays right after the player's
    // records are gone.
    p->m_TimeOffset = -40;
    baseInfo(5);
    hero(1, 1, 1);
    equip("e", 101);
    setGold(10);
    team(TEAM_PVP, 1, {});
    p->addStageRecord(stage(STORY_NORMAL, 110001, 1, STAGE_OPEN));
    p->setFrag(1, 1);
    p->m_UserServers.emplace_back();
    p->m_AllServers.emplace_back();
    p->m_BigServers[1].set_bigserverid(1);

    p->clear();
    EXPECT_EQ(recordCount(), 0u);
    EXPECT_TRUE(p->m_UserServers.empty());
    EXPECT_TRUE(p->m_AllServers.empty());
    // The profile pointer is null after clear(), the same condition as before any profile arrives,
    // so code that reads it must allow for null.
    EXPECT_EQ(p->m_BaseInfo, nullptr);
    EXPECT_EQ(p->getHero(1), nullptr);
    EXPECT_EQ(p->m_Guid, "guid");
    EXPECT_EQ(p->m_AccountId, "acc");
    EXPECT_EQ(p->m_ServerId, 3);
    EXPECT_EQ(p->m_Cookie, "cookie");
    EXPECT_EQ(p->m_LastLoginServerId, 2);
    EXPECT_EQ(p->m_TimeOffset, -40);
}
} // namespace
