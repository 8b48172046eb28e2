#pragma once
// Gold a hero pays to level up, by rarity; row L - 1 belongs to level L.

#include <string>

#include "Classes/Data/QMRarityColumns.h"

struct HeroLevelEnhance_Cfg {
    int lv = 0; // stored, not used for lookup: rows run from level 1 without gaps
    int needExp = 0;
    int costCoin = 0;
};

class QMHeroLevelEnhanceCfg {
public:
    void load() { ReadInfoFromJsonFile("data/SD_HeroLevelEnhance.json"); }
    void clear() { m_columns.clear(); }
    bool ReadInfoFromJsonFile(const std::string& path);

    // Gold to raise a hero of that rarity from `level`; 0 when level is below 1
    // or not below the number of rows.
    int getLevelUpCost(int rare, int level) const;

private:
    QMRarityColumns<HeroLevelEnhance_Cfg> m_columns;
};
