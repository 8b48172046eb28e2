#pragma once
// Equipment enhancement by rarity: row n belongs to equipment level n.

#include <string>

#include "Classes/Data/QMRarityColumns.h"

struct EnhanceCfg {
    int needExp = 0; // experience from level n to n + 1
    int expValue = 0; // experience an item of level n gives when consumed
    int costCoin = 0; // gold that enhancing at level n costs
};

class QMEnhanceConfig {
public:
    void load() { ReadInfoFromJsonFile("data/SD_EquipEnhance.json"); }
    void clear() { m_columns.clear(); }
    bool ReadInfoFromJsonFile(const std::string& path);

    // Level from 0, rarity 1..5; 0 outside the rows.
    int getNeedExp(int level, int rare) const;
    int getExpValue(int level, int rare) const;
    int getCostCoin(int level, int rare) const;
    size_t getRowCount(int rare) const { return m_columns.rowCount(rare); }

private:
    QMRarityColumns<EnhanceCfg> m_columns;
};
