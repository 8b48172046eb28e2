/*
 * Computes stats, power, costs, caps and rewards from levels, stars and base values. Small helpers
 * cut results to int, turn a star into a table index and apply the star bonus. Player levels come
 * from walking a cost formula upward, while equipment levels come from walking the enhance rows
 * passed in by the caller. Intermediate types are chosen step by step, so a cast or an order of
 * operations is part of the result.
 */
#include "Classes/Data/Value/QMUpgradeFunc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes/Data/QMEnhanceConfig.h"
#include "Classes/Data/QMGameConfig.h"
#include "Classes/Data/QMNumbers.h"

// The first entry is 0 in each table, so a star 1 hero grows at the plain rate.
const float QMUpgradeFunc::starUpHpRatio[kMaxStar] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
const float QMUpgradeFunc::starUpAtkRatio[kMaxStar] = {0.0f, 0.1f, 0.18f, 0.26f, 0.34f, 0.42f};
const float QMUpgradeFunc::starUpArmorRatio[kMaxStar] = {0.0f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f};

namespace {
int truncated(double v) { return QMNumbers::truncateToInt(v); }

// Clamping keeps the index inside the tables: star 0 gives index 0 and star 9 gives index 5.
int starIndex(int star) { return std::clamp(star, 1, QMUpgradeFunc::kMaxStar) - 1; }

double cube(int n) { return std::pow(static_cast<double>(n), 3.0); }

float starBonus(int star, float base, float cap) {
    // The sum is made in double and only then narrowed to float. Star 6 with base 0.1 gives about
    // 0.14; star 1 gives the base itself, unless the cap is lower.
    const float v = static_cast<float>(base + (star - 1) * 0.008);
    return std::min(v, cap);
}
} // namespace

int QMUpgradeFunc::calHeroHitPoint(int level, int star, int base) {
    const double ratio = 1.0 + static_cast<double>(starUpHpRatio[starIndex(star)]);
    // Each level above 1 adds 15% of the base, scaled by the star. Base 100 at level 11 and star 2
    // gives 100 + 10 * 15 * 1.1 = 265.
    return truncated(base + (level - 1) * (base * 0.15) * ratio);
}

int QMUpgradeFunc::calHeroAttackValue(int level, int star, int base, int rare) {
    const double ratio = 1.0 + static_cast<double>(starUpAtkRatio[starIndex(star)]);
    // Growth per level comes from the rarity, not the base. Base 50, rarity 3, level 11 and star 1
    // give 50 + 10 * 10 = 150.
    return truncated(base + (level - 1) * (rare * 2.5 + 2.5) * ratio);
}

int QMUpgradeFunc::calHeroArmor(int level, int star, int base) {
    const float ratio = 1.0f + starUpArmorRatio[starIndex(star)];
    // Two points per level above 1, times the star ratio, all in float: base 20 at level 11 and
    // star 1 gives 40.
    const float v = static_cast<float>(base) + static_cast<float>((level - 1) + (level - 1)) * ratio;
    return truncated(v);
}

// Crit rate, crit damage and dodge grow with the star only; the level does not enter.
float QMUpgradeFunc::calHeroCritRate(int level, int star, float base) { return starBonus(star, base, 0.5f); }

float QMUpgradeFunc::calHeroCritDamage(int level, int star, float base) { return starBonus(star, base, 3.0f); }

float QMUpgradeFunc::calHeroDoodgeRate(int level, int star, float base) { return starBonus(star, base, 0.8f); }

int QMUpgradeFunc::calHeroPower(int hp, int atk, float magicResist, float armor, float dodge, float crit,
                                float critDamage) {
    // This half is summed in float and the ratios in double. With 1000 hp, 100 attack, 20 resist,
    // 30 armor, no dodge, 0.5 crit and 2.0 crit damage, it is 475 + 105 = 580.
    const float own =
        static_cast<float>(hp) / 10.0f + static_cast<float>(atk) * 3.0f + (magicResist + armor) * 0.5f * 3.0f;
    const double ratios = (static_cast<double>(dodge) + static_cast<double>(crit)) * 100.0 * 1.5 +
        static_cast<double>(critDamage) * 10.0 * 1.5;
    return truncated(static_cast<double>(own) + ratios);
}

int QMUpgradeFunc::calHeroEnergyRec(int a, int b, int base) { return truncated(base + (a - 1) * 0.05 + (b - 1) * 0.1); }

float QMUpgradeFunc::calDamageResist(int value) {
    const float v = static_cast<float>(value);
    // Rises toward 1 with diminishing returns: 100 gives 0.5 and 300 gives 0.75.
    return v / (v + 100.0f);
}

float QMUpgradeFunc::calEnergyRecover(const QMGameConfig& config, int level) {
    return config.getFloat("EnergyRecover") + static_cast<float>(level) * config.getFloat("EnergyRecoverAdd");
}

// Level 1 returns the base; each further level adds 25, and 2.5 in the attack formula below.
int QMUpgradeFunc::calEnemyHitpoint(int level, int base) {
    return truncated(static_cast<float>(level - 1) * 25.0f + static_cast<float>(base));
}

int QMUpgradeFunc::calEnemyAttackValue(int level, int base) {
    return truncated(static_cast<float>(level - 1) * 2.5f + static_cast<float>(base));
}

int QMUpgradeFunc::calPlayerLevelUpNeedExp(int level) {
    const int n = level - 1;
    const double growth = static_cast<double>(static_cast<float>(n * 2)) + 60.0;
    // Level 1 needs 60 * 60 * 0.5 = 1800 and level 2 needs 61 * 62 * 0.5 = 1891.
    return truncated((cube(n) + 60.0) * growth * 0.5);
}

namespace {
// Walks the player levels from 1; returns the level reached and leaves the rest in exp.
int walkPlayerLevels(int& exp) {
    int level = 1;
    for (;;) {
        const int need = QMUpgradeFunc::calPlayerLevelUpNeedExp(level);
        // A need of zero or less would never use up the experience, so the walk stops there too.
        // With 2000 experience it pays 1800, reaches level 2 and leaves 200.
        if (need <= 0 || exp < need) return level;
        exp -= need;
        ++level;
    }
}
} // namespace

// exp is a by-value copy, so the walk's subtraction does not reach the caller.
int QMUpgradeFunc::getPlayerLevelByExp(int exp) { return walkPlayerLevels(exp); }

int QMUpgradeFunc::getCurPlayerLevelExp(int exp) {
    walkPlayerLevels(exp);
    return exp;
}

// Grows by one per level from 60 at level 1 to 140 at level 81, then stays there.
int QMUpgradeFunc::calPlayerPower(int level) { return level > 81 ? 140 : level + 59; }

int QMUpgradeFunc::calPlayerLimit(int level) {
    if (level <= 1) return 2;
    if (level <= 7) return 3;
    if (level <= 12) return 4;
    if (level <= 17) return 5;
    return 6;
}

int QMUpgradeFunc::calSkillLevelUpNeedCoin(int level) {
    const int n = level - 1;
    const double growth = static_cast<double>(static_cast<float>(n + n + 10));
    // Level 10 gives (729 + 10) * 28 * 0.5 = 10346 before the rounding.
    const int v = truncated((cube(n) + 10.0) * growth * 0.5);
    return QMNumbers::roundInt(v, 2);
}

int QMUpgradeFunc::getEquipLevelByExp(const QMEnhanceConfig& enhance, int rare, int exp, int& leftover) {
    // With no rows for the rarity this is -1, so the loop is skipped and the result is level 0
    // with all experience left over.
    const int lastLevel = static_cast<int>(enhance.getRowCount(rare)) - 1;
    int level = 0;
    while (level < lastLevel) {
        const int need = enhance.getNeedExp(level, rare);
        if (exp < need) break;
        exp -= need;
        ++level;
    }
    // If the first two levels need 100 and 150, 180 experience ends at level 1 with 80 left. At
    // the last level the rest can be any size.
    leftover = exp;
    return level;
}

int QMUpgradeFunc::getEquipLevelByExp(const QMEnhanceConfig& enhance, int rare, int exp) {
    int leftover = 0;
    return getEquipLevelByExp(enhance, rare, exp, leftover);
}

int QMUpgradeFunc::getCurEquipLevelExp(const QMEnhanceConfig& enhance, int rare, int exp) {
    int leftover = 0;
    getEquipLevelByExp(enhance, rare, exp, leftover);
    return leftover;
}

float QMUpgradeFunc::calEquipmentValue(int level, EquipPropType type, float base) {
    const int t = static_cast<int>(type);
    // An unknown type gets no growth and returns the base.
    if (t < 1 || t > 8) return base;
    // Types 1 to 4 grow by 10% of the base per level, 5 to 8 by 50%. The level counts from 0, so
    // it is used without subtracting 1: CritRate 0.1 at level 2 gives about 0.2.
    const double k = t <= 4 ? 0.1 : 0.5;
    const float scaled = base * static_cast<float>(level);
    return static_cast<float>(static_cast<double>(base) + static_cast<double>(scaled) * k);
}

int QMUpgradeFunc::calLevelRewardGem(int level) { return (level - 1) * 2 + 1; }

// Level 1 gives 200 and level 11 gives 2 * 1000 + 200 = 2200.
int QMUpgradeFunc::calLevelRewardCoin(int level) { return truncated(2.0 * cube(level - 1) + 200.0); }

int QMUpgradeFunc::calLevelRewardSpirit(int level) { return (level - 1) * 4 + 2; }

int QMUpgradeFunc::calCoinDungeonReward(int a) {
    // An argument of 1 gives 100 * 200 + 100 = 20100.
    return truncated(std::pow(static_cast<double>(a * 10), 2.0) * 200.0 + 100.0);
}

int QMUpgradeFunc::calExpDungeonReward(int a) {
    // An argument of 1 gives (25 + 60) * 70 * 0.5 = 2975.
    return truncated((std::pow(static_cast<double>(a * 5), 2.0) + 60.0) * (a * 10 + 60) * 0.5);
}

int QMUpgradeFunc::calSpiritDungeonReward(int a) { return a * 10 + 200; }
