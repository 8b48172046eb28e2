/*
 * Reads one cost row per level and rarity, and prices a level-up by position.
 */
#include "Classes/Data/QMHeroLevelEnhanceCfg.h"

namespace {
HeroLevelEnhance_Cfg readRow(const rapidjson::Value& json, const std::string& rarity) {
    // The rarity arrives as text and completes the column name: "3" reads needExp3 and costCoin3.
    return {QMTableReader::getInt(json, "lv"), QMTableReader::getInt(json, ("needExp" + rarity).c_str()),
            QMTableReader::getInt(json, ("costCoin" + rarity).c_str())};
}
} // namespace

bool QMHeroLevelEnhanceCfg::ReadInfoFromJsonFile(const std::string& path) { return m_columns.read(path, readRow); }

int QMHeroLevelEnhanceCfg::getLevelUpCost(int rare, int level) const {
    // With 10 rows, levels 1 to 9 have a price and level 10 gives 0.
    if (level < 1 || size_t(level) >= m_columns.rowCount(rare)) return 0;
    const auto* row = m_columns.row(rare, level - 1);
    return row ? row->costCoin : 0;
}
