#pragma once

#include "Classes/Data/Value/EquipPropType.h"

class QMEnhanceConfig;
class QMGameConfig;

// The game-balance formulas: levels, stars, rarities, base values and the table
// rows they read in; stats, costs and caps out. Everything is static and pure:
// no formula reads a singleton, so the client passes its tables
// (QMDataManager) and the dev server its own, from any thread.
//
// Precision is part of the contract. Each formula computes in float or in double
// exactly as the balance sheet fixes it, and "truncated" means converted toward
// zero; changing a float step to double (or building with fast-math) moves
// results across integer boundaries and changes what players see.
class QMUpgradeFunc {
public:
    // Star growth ratios, indexed by star - 1 (stars 1 to 6).
    static constexpr int kMaxStar = 6;
    static const float starUpHpRatio[kMaxStar];
    static const float starUpAtkRatio[kMaxStar];
    static const float starUpArmorRatio[kMaxStar];

    // Hero stats at level L and star S from a base value B of the hero row.
    // A star outside 1..6 (bad server data) is read as the nearest valid star.
    static int calHeroHitPoint(int level, int star, int base);
    static int calHeroAttackValue(int level, int star, int base, int rare);
    // Used for both armour and magic resist.
    static int calHeroArmor(int level, int star, int base);
    static float calHeroCritRate(int level, int star, float base); // capped at 0.5
    static float calHeroCritDamage(int level, int star, float base); // capped at 3.0
    static float calHeroDoodgeRate(int level, int star, float base); // capped at 0.8
    static int calHeroPower(int hp, int atk, float magicResist, float armor, float dodge, float crit, float critDamage);
    static int calHeroEnergyRec(int a, int b, int base);

    // Combat.
    static float calDamageResist(int value);
    // Energy per second in battle, from the game-config "EnergyRecover" and "EnergyRecoverAdd".
    static float calEnergyRecover(const QMGameConfig& config, int level);
    static int calEnemyHitpoint(int level, int base);
    static int calEnemyAttackValue(int level, int base);

    // Player level and caps.
    // Experience that takes level L to L + 1.
    static int calPlayerLevelUpNeedExp(int level);
    static int getPlayerLevelByExp(int exp);
    // Experience left inside the level that getPlayerLevelByExp reaches.
    static int getCurPlayerLevelExp(int exp);
    // Stamina cap.
    static int calPlayerPower(int level);
    // Heroes allowed in a team.
    static int calPlayerLimit(int level);
    // Gold to raise a skill from level L, rounded to two significant digits.
    static int calSkillLevelUpNeedCoin(int level);

    // Equipment. The level walk runs over the equipment-enhance rows of the rarity and never
    // past the last one: experience beyond the table leaves the item at the table's last level.
    static int getEquipLevelByExp(const QMEnhanceConfig& enhance, int rare, int exp, int& leftover);
    static int getEquipLevelByExp(const QMEnhanceConfig& enhance, int rare, int exp);
    static int getCurEquipLevelExp(const QMEnhanceConfig& enhance, int rare, int exp);
    static float calEquipmentValue(int level, EquipPropType type, float base);

    // Rewards by level.
    static int calLevelRewardGem(int level);
    static int calLevelRewardCoin(int level);
    static int calLevelRewardSpirit(int level);
    static int calCoinDungeonReward(int a);
    static int calExpDungeonReward(int a);
    static int calSpiritDungeonReward(int a);
};
