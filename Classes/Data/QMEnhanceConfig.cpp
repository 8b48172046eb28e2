/*
 * Reads enhancement values into per-rarity columns and answers lookups by level and rarity, with 0
 * where no row exists.
 */
#include "Classes/Data/QMEnhanceConfig.h"

namespace {
// The rarity is a suffix of the column name: with "3" the row reads needExp3, expValue3 and
// costCoin3.
EnhanceCfg readRow(const rapidjson::Value& json, const std::string& rarity) {
    return {QMTableReader::getInt(json, ("needExp" + rarity).c_str()),
            QMTableReader::getInt(json, ("expValue" + rarity).c_str()),
            QMTableReader::getInt(json, ("costCoin" + rarity).c_str())};
}
} // namespace

bool QMEnhanceConfig::ReadInfoFromJsonFile(const std::string& path) { return m_columns.read(path, readRow); }

// Callers pass the level first, but the columns take the rarity first; both are ints, so a swap
// would compile.
int QMEnhanceConfig::getNeedExp(int level, int rare) const {
    const auto* row = m_columns.row(rare, level);
    return row ? row->needExp : 0;
}

int QMEnhanceConfig::getExpValue(int level, int rare) const {
    const auto* row = m_columns.row(rare, level);
    return row ? row->expValue : 0;
}

int QMEnhanceConfig::getCostCoin(int level, int rare) const {
    const auto* row = m_columns.row(rare, level);
    return row ? row->costCoin : 0;
}
