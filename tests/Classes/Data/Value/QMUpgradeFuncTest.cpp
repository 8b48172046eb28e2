// The balance formulas at the numbers the balance sheet pins, and at the boundaries where
// float against double, truncation or a cap decides the result.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Data/Value/QMUpgradeFunc.h"

namespace {
// One formula call with the result it must give. The call is kept as a function and runs only in
// the checking loop, so a mismatch is reported under the case's name and the remaining cases still
// run.
struct IntCase {
    const char* name;
    std::function<int()> call;
    int expected;
};

// Compares exact integers, so a change from truncation to rounding, or from double to float, can
// show up as a difference of one.
TEST(QMUpgradeFunc, IntegerFormulasAtTheirPinnedValues) {
    // The experience cases hang together: leaving level 1 takes 1800 and leaving level 2 takes
    // 1891, so a total of 3691 is exactly level 3, while 3690 is still level 2 with 1890 left
    // over. Limits are tested on both sides of a change, as with the team limit, which rises on
    // reaching levels 2, 8, 13 and 18. Stamina reaches 140 at level 81 and stays there.
    const std::vector<IntCase> cases = {
        // Player level: experience to leave a level, and the walk over it.
        {"needExp L1", [] { return QMUpgradeFunc::calPlayerLevelUpNeedExp(1); }, 1800},
        {"needExp L2", [] { return QMUpgradeFunc::calPlayerLevelUpNeedExp(2); }, 1891},
        {"needExp L3", [] { return QMUpgradeFunc::calPlayerLevelUpNeedExp(3); }, 2176},
        {"needExp L10", [] { return QMUpgradeFunc::calPlayerLevelUpNeedExp(10); }, 30771},
        {"level by exp 0", [] { return QMUpgradeFunc::getPlayerLevelByExp(0); }, 1},
        {"level by exp 1799", [] { return QMUpgradeFunc::getPlayerLevelByExp(1799); }, 1},
        {"level by exp 1800", [] { return QMUpgradeFunc::getPlayerLevelByExp(1800); }, 2},
        {"left at 1800", [] { return QMUpgradeFunc::getCurPlayerLevelExp(1800); }, 0},
        {"level by exp 1800+1891", [] { return QMUpgradeFunc::getPlayerLevelByExp(3691); }, 3},
        {"left at 1800+1890", [] { return QMUpgradeFunc::getCurPlayerLevelExp(3690); }, 1890},
        {"level by negative exp", [] { return QMUpgradeFunc::getPlayerLevelByExp(-5); }, 1},
        // Skill gold, rounded to two significant digits (666 -> 670, 10346 -> 10000).
        {"skill coin L1", [] { return QMUpgradeFunc::calSkillLevelUpNeedCoin(1); }, 50},
        {"skill coin L2", [] { return QMUpgradeFunc::calSkillLevelUpNeedCoin(2); }, 66},
        {"skill coin L5", [] { return QMUpgradeFunc::calSkillLevelUpNeedCoin(5); }, 670},
        {"skill coin L10", [] { return QMUpgradeFunc::calSkillLevelUpNeedCoin(10); }, 10000},
        {"skill coin L20", [] { return QMUpgradeFunc::calSkillLevelUpNeedCoin(20); }, 160000},
        // Hero stats at level 10, star 3.
        {"hp 1000", [] { return QMUpgradeFunc::calHeroHitPoint(10, 3, 1000); }, 2620},
        {"attack 100 rare 2", [] { return QMUpgradeFunc::calHeroAttackValue(10, 3, 100, 2); }, 179},
        {"armor 20", [] { return QMUpgradeFunc::calHeroArmor(10, 3, 20); }, 40},
        {"hp at level 1 is the base", [] { return QMUpgradeFunc::calHeroHitPoint(1, 6, 777); }, 777},
        {"armor grows by 2 per level at star 1", [] { return QMUpgradeFunc::calHeroArmor(11, 1, 5); }, 25},
        // Power: the three plain terms in float, the ratio terms in double.
        {"power", [] { return QMUpgradeFunc::calHeroPower(1000, 100, 20, 30, 0.1f, 0.1f, 1.5f); }, 527},
        {"power of nothing", [] { return QMUpgradeFunc::calHeroPower(0, 0, 0, 0, 0, 0, 0); }, 0},
        // hp / 10 is not an integer division: 1005 hp adds 100.5.
        {"power keeps the hp fraction", [] { return QMUpgradeFunc::calHeroPower(1005, 100, 20, 30, 0.1f, 0.1f, 1.5f); },
         528},
        {"energy rec", [] { return QMUpgradeFunc::calHeroEnergyRec(21, 11, 3); }, 5},
        {"enemy hp", [] { return QMUpgradeFunc::calEnemyHitpoint(5, 100); }, 200},
        {"enemy attack truncates", [] { return QMUpgradeFunc::calEnemyAttackValue(4, 10); }, 17},
        // Caps by player level.
        {"stamina cap 80", [] { return QMUpgradeFunc::calPlayerPower(80); }, 139},
        {"stamina cap 81", [] { return QMUpgradeFunc::calPlayerPower(81); }, 140},
        {"stamina cap 82", [] { return QMUpgradeFunc::calPlayerPower(82); }, 140},
        {"stamina cap 90", [] { return QMUpgradeFunc::calPlayerPower(90); }, 140},
        {"team limit 0", [] { return QMUpgradeFunc::calPlayerLimit(0); }, 2},
        {"team limit 1", [] { return QMUpgradeFunc::calPlayerLimit(1); }, 2},
        {"team limit 2", [] { return QMUpgradeFunc::calPlayerLimit(2); }, 3},
        {"team limit 7", [] { return QMUpgradeFunc::calPlayerLimit(7); }, 3},
        {"team limit 8", [] { return QMUpgradeFunc::calPlayerLimit(8); }, 4},
        {"team limit 12", [] { return QMUpgradeFunc::calPlayerLimit(12); }, 4},
        {"team limit 13", [] { return QMUpgradeFunc::calPlayerLimit(13); }, 5},
        {"team limit 17", [] { return QMUpgradeFunc::calPlayerLimit(17); }, 5},
        {"team limit 18", [] { return QMUpgradeFunc::calPlayerLimit(18); }, 6},
        // Rewards by level.
        {"gem L1", [] { return QMUpgradeFunc::calLevelRewardGem(1); }, 1},
        {"gem L5", [] { return QMUpgradeFunc::calLevelRewardGem(5); }, 9},
        {"coin L4", [] { return QMUpgradeFunc::calLevelRewardCoin(4); }, 254},
        {"spirit L3", [] { return QMUpgradeFunc::calLevelRewardSpirit(3); }, 10},
        {"coin dungeon 2", [] { return QMUpgradeFunc::calCoinDungeonReward(2); }, 80100},
        {"exp dungeon 2", [] { return QMUpgradeFunc::calExpDungeonReward(2); }, 6400},
        {"spirit dungeon 3", [] { return QMUpgradeFunc::calSpiritDungeonReward(3); }, 230},
    };
    // The loop uses EXPECT, not ASSERT, so one wrong formula does not hide the results of those
    // after it.
    for (const IntCase& c : cases) EXPECT_EQ(c.call(), c.expected) << c.name;
}

// The float counterpart of IntCase. It is a type of its own because its results are compared with
// a tolerance, not for equality.
struct FloatCase {
    const char* name;
    std::function<float()> call;
    float expected;
};

// Checks the formulas that return fractions. The cap cases start just below the limit at star 6: a
// critical rate of 0.49 would pass 0.5 with the star's addition and has to stop there.
TEST(QMUpgradeFunc, RatioFormulasAndTheirCaps) {
    // Equipment grows by a share k of its base per level, that is base * (1 + k * level). Armor
    // with k = 0.1 at level 3 gives 20 * 1.3 = 26, and magic resist with k = 0.5 gives 20 * 2.5 =
    // 50. At level 0 the factor is 1 and the base is left. Star 5 adds the same 0.032 to critical
    // rate, critical damage and dodge, so a case that fails alone points at its own formula.
    const std::vector<FloatCase> cases = {
        {"crit rate star 5 adds 0.032", [] { return QMUpgradeFunc::calHeroCritRate(1, 5, 0.1f); }, 0.132f},
        {"crit damage star 5 adds 0.032", [] { return QMUpgradeFunc::calHeroCritDamage(1, 5, 1.5f); }, 1.532f},
        {"dodge star 5 adds 0.032", [] { return QMUpgradeFunc::calHeroDoodgeRate(1, 5, 0.05f); }, 0.082f},
        {"crit rate capped at 0.5", [] { return QMUpgradeFunc::calHeroCritRate(1, 6, 0.49f); }, 0.5f},
        {"crit damage capped at 3", [] { return QMUpgradeFunc::calHeroCritDamage(1, 6, 2.99f); }, 3.0f},
        {"dodge capped at 0.8", [] { return QMUpgradeFunc::calHeroDoodgeRate(1, 6, 0.79f); }, 0.8f},
        {"level does not move crit", [] { return QMUpgradeFunc::calHeroCritRate(90, 1, 0.1f); }, 0.1f},
        {"resist of 100", [] { return QMUpgradeFunc::calDamageResist(100); }, 0.5f},
        {"resist of 0", [] { return QMUpgradeFunc::calDamageResist(0); }, 0.0f},
        {"equip hp level 5", [] { return QMUpgradeFunc::calEquipmentValue(5, EquipPropType::Hp, 10.0f); }, 15.0f},
        {"equip dodge level 10", [] { return QMUpgradeFunc::calEquipmentValue(10, EquipPropType::DodgeRate, 0.05f); },
         0.3f},
        {"equip armor k = 0.1", [] { return QMUpgradeFunc::calEquipmentValue(3, EquipPropType::Armor, 20.0f); }, 26.0f},
        {"equip magic resist k = 0.5",
         [] { return QMUpgradeFunc::calEquipmentValue(3, EquipPropType::MagicResist, 20.0f); }, 50.0f},
        {"equip at level 0 is the base",
         [] { return QMUpgradeFunc::calEquipmentValue(0, EquipPropType::CritDamage, 0.25f); }, 0.25f},
    };
    // EXPECT_FLOAT_EQ allows a few units in the last place, since sums such as 0.1f + 0.032f need
    // not land exactly on the float nearest to 0.132.
    for (const FloatCase& c : cases) EXPECT_FLOAT_EQ(c.call(), c.expected) << c.name;
}

// The star tables, walked through every star: the value at each star is what the ratio of
// that star gives, and stars outside 1..6 (bad server data) read as the nearest valid one
// instead of reading past the table.
TEST(QMUpgradeFunc, StarTablesCoverStarsOneToSixAndClampOutside) {
    // Level 10 is nine steps above level 1, so 2350 means a gain of 150 per level on the base of
    // 1000. Star 2 gains 165 per level and star 6 gains 225, which gives 1000 + 9 * 225 = 3025.
    EXPECT_EQ(QMUpgradeFunc::calHeroHitPoint(10, 1, 1000), 2350);
    EXPECT_EQ(QMUpgradeFunc::calHeroHitPoint(10, 2, 1000), 2485);
    EXPECT_EQ(QMUpgradeFunc::calHeroHitPoint(10, 6, 1000), 3025);
    // The expected side calls the formula with the nearest valid star, so these checks hold even
    // if the ratios are rebalanced; only the fixed numbers above would need changing.
    EXPECT_EQ(QMUpgradeFunc::calHeroHitPoint(10, 0, 1000), QMUpgradeFunc::calHeroHitPoint(10, 1, 1000));
    EXPECT_EQ(QMUpgradeFunc::calHeroHitPoint(10, 9, 1000), QMUpgradeFunc::calHeroHitPoint(10, 6, 1000));
    // Attack and armor are checked apart from hit points, because limiting the star in one formula
    // does not prove that the others do it.
    EXPECT_EQ(QMUpgradeFunc::calHeroAttackValue(10, 7, 100, 2), QMUpgradeFunc::calHeroAttackValue(10, 6, 100, 2));
    EXPECT_EQ(QMUpgradeFunc::calHeroArmor(10, -3, 20), QMUpgradeFunc::calHeroArmor(10, 1, 20));
}

// Absurd levels from bad data saturate instead of wrapping or being undefined.
TEST(QMUpgradeFunc, HugeLevelsSaturate) {
    // At this level the result is far beyond the int range. Converting such a floating-point value
    // to int is undefined in C++, so the limit has to be applied before the conversion.
    EXPECT_EQ(QMUpgradeFunc::calPlayerLevelUpNeedExp(100000), INT_MAX);
    EXPECT_EQ(QMUpgradeFunc::calLevelRewardCoin(100000), INT_MAX);
    // Checks that the walk over the levels ends even for the largest possible experience. The
    // exact level is left open, so changes to the curve do not break the test.
    EXPECT_GT(QMUpgradeFunc::getPlayerLevelByExp(INT_MAX), 1);
}
} // namespace
