/*
 * Checks how PvpOpponentData turns a map of slots into a team from two kinds of source: tower
 * records that carry finished bonuses, and arena heroes whose equipment is looked up by uid in a
 * second map. The fixture loads the standard value tables before each test and owns the tower
 * records, so the raw pointers in the slot maps stay valid until the test ends. The tower path
 * sums the heroes' power into the team's figure, while the arena path leaves the figure that was
 * set beforehand.
 */
#include "Classes/Battle/State/PvpOpponentData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "struct.pb.h"
#include "tests/Classes/Data/Value/ValueTables.h"

namespace {
using VevovOveDede::HttpMessage::PBEquip;
using VevovOveDede::HttpMessage::PBHero;
using VevovOveDede::HttpMessage::PBHeroValue;

class PvpOpponentDataTest : public ::testing::Test {
protected:
    void SetUp() override { valuetest::standardTables(m_tables).load(); }

    // The caller gets a plain pointer while m_floor keeps ownership. Each record has its own heap
    // allocation, so a later push_back that grows the vector moves only the unique_ptrs and
    // pointers handed out earlier stay good; the tests rely on this when they make several records
    // in one initializer list.
    PBHeroValue* floorHero(int heroId, int level, int hp) {
        auto record = std::make_unique<PBHeroValue>();
        record->set_heroid(heroId);
        record->set_level(level);
        record->set_star(2);
        // Three levels of 5 differ from the 1, 1 and 0 expected for a level 15 hero, so a build
        // that copied them would be noticed.
        record->add_skilllevel(5);
        record->add_skilllevel(5);
        record->add_skilllevel(5);
        record->set_hp(hp);
        record->set_atk(40);
        record->set_pd(7);
        record->set_md(9);
        record->set_crit(0.05f);
        record->set_critval(0.25f);
        record->set_dodge(0.02f);
        m_floor.push_back(std::move(record));
        return m_floor.back().get();
    }

    valuetest::TableFiles m_tables;
    std::vector<std::unique_ptr<PBHeroValue>> m_floor;
};

TEST_F(PvpOpponentDataTest, ATowerFloorBuildsItsSlotsWithTheRecordsAsBonusesAndSumsThePower) {
    PvpOpponentData floor;
    // Slots 1, 3 and 6 leave gaps on purpose, and hero 1 appears twice at different levels: the
    // team is keyed by slot, not by hero id.
    floor.calHeroValue({{1, floorHero(1, 15, 300)}, {3, floorHero(2, 5, 100)}, {6, floorHero(1, 25, 0)}});

    for (int slot : {2, 4, 5}) EXPECT_EQ(floor.getHeroValue(slot), nullptr) << "slot " << slot;
    int sum = 0;
    for (int slot : {1, 3, 6}) {
        const QMHeroValue* value = floor.getHeroValue(slot);
        ASSERT_NE(value, nullptr) << "slot " << slot;
        sum += value->power;
    }
    EXPECT_EQ(floor.power, sum);

    const QMHeroValue* first = floor.getHeroValue(1);
    EXPECT_EQ(first->heroId, 1);
    EXPECT_EQ(first->level, 15);
    EXPECT_EQ(first->star, 2);
    EXPECT_EQ(first->equipHp, 300);
    EXPECT_EQ(first->equipAttack, 40);
    EXPECT_EQ(first->equipArmor, 7);
    EXPECT_EQ(first->equipMagicResist, 9);
    EXPECT_FLOAT_EQ(first->equipCritRate, 0.05f);
    EXPECT_FLOAT_EQ(first->equipCritDamage, 0.25f);
    EXPECT_FLOAT_EQ(first->equipDodge, 0.02f);
    // The floor's skill levels are ignored; the hero has those of its level.
    EXPECT_EQ(first->skillLevels, (std::map<int, int>{{1, 1}, {2, 1}, {3, 0}}));

    // The bonuses count in the power.
    QMHeroValue bare;
    // Same hero, level and star as slot 1 but without the record's figures, so only the bonuses
    // can account for a higher power.
    bare.setInfo(1, 15, 2);
    EXPECT_GT(first->power, bare.power);
}

TEST_F(PvpOpponentDataTest, ANewTowerTeamReplacesTheOldOneWithoutCountingItsPower) {
    PvpOpponentData floor;
    floor.calHeroValue({{1, floorHero(1, 15, 300)}, {2, floorHero(2, 5, 100)}});
    // The second call names neither slot 1 nor slot 2, yet both must be empty afterwards. The null
    // record in slot 5 gives no hero and adds nothing, which leaves the power of slot 4 alone as
    // the sum.
    floor.calHeroValue({{4, floorHero(2, 5, 100)}, {5, nullptr}});

    EXPECT_EQ(floor.getHeroValue(1), nullptr);
    EXPECT_EQ(floor.getHeroValue(2), nullptr);
    EXPECT_EQ(floor.getHeroValue(5), nullptr);
    ASSERT_NE(floor.getHeroValue(4), nullptr);
    EXPECT_EQ(floor.power, floor.getHeroValue(4)->power);
}

TEST_F(PvpOpponentDataTest, AnArenaTeamWearsTheListedEquipmentAndSkipsAMissingPiece) {
    PBEquip weapon;
    weapon.set_uid("w-1");
    weapon.set_equipid(101);
    weapon.set_heroid(1);
    PBEquip boots;
    boots.set_uid("b-1");
    boots.set_equipid(104);
    boots.set_heroid(2);

    PBHero blade;
    blade.set_heroid(1);
    blade.set_level(12);
    blade.set_star(2);
    (*blade.mutable_skilllevels())[1] = 3;
    (*blade.mutable_equips())[EQUIP_WEAPON] = "w-1";
    (*blade.mutable_equips())[EQUIP_ARMOR] = ""; // an empty slot
    (*blade.mutable_equips())[EQUIP_TRINKET] = "missing"; // not in the reply
    PBHero sage;
    sage.set_heroid(2);
    sage.set_level(3);
    sage.set_star(1);
    (*sage.mutable_equips())[EQUIP_BOOTS] = "b-1";

    PvpOpponentData opponent;
    opponent.power = 4321; // the lobby's figure, set by the scene
    opponent.calHeroValue({{2, &blade}, {5, &sage}, {6, nullptr}}, {{"w-1", &weapon}, {"b-1", &boots}});

    EXPECT_EQ(opponent.power, 4321);
    EXPECT_EQ(opponent.getHeroValue(1), nullptr);
    EXPECT_EQ(opponent.getHeroValue(6), nullptr);

    const QMHeroValue* first = opponent.getHeroValue(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->level, 12);
    EXPECT_EQ(first->skillLevels.at(1), 3);
    // Of the three pieces listed for this hero only the weapon is found. The empty uid and the uid
    // absent from the equipment map leave no entry, and equips() answers an empty string for such
    // a place.
    ASSERT_EQ(first->equipValues.size(), 1u);
    EXPECT_EQ(first->equips(EQUIP_WEAPON), "w-1");
    EXPECT_EQ(first->equips(EQUIP_TRINKET), "");
    EXPECT_EQ(first->equipAttack, 50); // the physical part of the weapon
    EXPECT_EQ(first->equipHp, 10);
    // The reply's records are gone once the team is built.
    EXPECT_EQ(first->equipValues.at(EQUIP_WEAPON).source, nullptr);

    const QMHeroValue* second = opponent.getHeroValue(5);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->equips(EQUIP_BOOTS), "b-1");
    EXPECT_EQ(second->equipHp, 10);
}
} // namespace
