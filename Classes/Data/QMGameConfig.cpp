/*
 * Keeps every tuning value as text by key and converts it at each plain lookup. Values that hold
 * JSON are parsed on demand into member caches, which is why those getters are not const. clear()
 * drops entries and caches together, and each read starts with it. Missing keys and unparsable
 * JSON come out as zeros or empty lists.
 */
#include "Classes/Data/QMGameConfig.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "Classes/Data/QMTableReader.h"

namespace {

// Reads "cost" plus one named member, as the power and coin values differ only in that second
// name.
std::pair<int, int> readPair(const std::string& text, const char* second) {
    rapidjson::Document doc;
    if (!QMTableReader::parseEmbedded(text, doc) || !doc.IsObject()) return {0, 0};
    return {QMTableReader::getInt(doc, "cost"), QMTableReader::getInt(doc, second)};
}

} // namespace

// The caches must go with the entries, or prices parsed from the previous table would survive a
// reload.
void QMGameConfig::clear() {
    m_entries.clear();
    m_shopTimes.clear();
    m_powerBuy.clear();
    m_unlockCost.clear();
    m_coinBuy = {0, 0};
}

bool QMGameConfig::ReadInfoFromCSVFile(const std::string& path) {
    clear();
    return QMTableReader::forEachRow(path, [this](const rapidjson::Value& row, const QMRowContext&) {
        // emplace does not overwrite, so the first row wins when a key is repeated.
        m_entries.emplace(QMTableReader::getText(row, "key"), QMTableReader::getText(row, "value"));
        return true;
    });
}

int64_t QMGameConfig::getInt64(const std::string& key) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return 0;
    errno = 0;
    // strtoll stops at the first character that is not a digit, so "12abc" gives 12, and it clamps
    // values beyond its range.
    long long value = std::strtoll(it->second.c_str(), nullptr, 10);
    return int64_t(value);
}

int32_t QMGameConfig::getInt32(const std::string& key) const {
    int64_t value = getInt64(key);
    // Clamping before the cast keeps large values from wrapping: 3000000000 becomes 2147483647.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

float QMGameConfig::getFloat(const std::string& key) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return 0.0f;
    return std::strtof(it->second.c_str(), nullptr);
}

std::string QMGameConfig::getString(const std::string& key) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? std::string() : it->second;
}

const std::vector<int>& QMGameConfig::getShopTimePoints(int shopType) {
    if (auto it = m_shopTimes.find(shopType); it != m_shopTimes.end()) return it->second;
    rapidjson::Document doc;
    if (QMTableReader::parseEmbedded(getString("ShopRefreshTime"), doc) && doc.IsArray()) {
        for (const auto& shop : doc.GetArray()) {
            std::vector<int> times;
            auto t = shop.IsObject() ? shop.FindMember("time") : shop.MemberEnd();
            if (shop.IsObject() && t != shop.MemberEnd() && t->value.IsArray()) {
                for (const auto& v : t->value.GetArray()) times.push_back(QMTableReader::toInt(v));
            }
            m_shopTimes[QMTableReader::getInt(shop, "type")] = std::move(times);
        }
    }
    // A type absent from the JSON gets an empty list stored here, so the next call finds it
    // without parsing again.
    return m_shopTimes[shopType];
}

const std::pair<int, int>& QMGameConfig::getPowerBuyInfo(int powerType) {
    if (auto it = m_powerBuy.find(powerType); it != m_powerBuy.end()) return it->second;
    const char* key = powerType == 1 ? "BuyPower_Story_Config" : powerType == 2 ? "BuyPower_Pvp_Config" : nullptr;
    // The slot is created before reading, so a type other than 1 or 2 is cached as (0, 0). Map
    // nodes do not move, so returned references survive later insertions, until clear().
    auto& slot = m_powerBuy[powerType];
    if (key) slot = readPair(getString(key), "power");
    return slot;
}

int QMGameConfig::getUnlockCost(int rare) {
    if (m_unlockCost.empty()) {
        rapidjson::Document doc;
        if (QMTableReader::parseEmbedded(getString("UnlockHeroCost"), doc) && doc.IsArray()) {
            for (const auto& v : doc.GetArray()) m_unlockCost.push_back(QMTableReader::toInt(v));
        }
    }
    // Rarity counts from 1 and the list from 0: rarity 1 reads element 0. The check for values
    // below 1 comes first, so the size_t cast never sees a negative number.
    if (rare < 1 || size_t(rare) > m_unlockCost.size()) return 0;
    return m_unlockCost[size_t(rare - 1)];
}

const std::pair<int, int>& QMGameConfig::getCoinBuyInfo() {
    // A cost of 0 doubles as "not read yet", so a missing or zero-cost entry is parsed again on
    // each call.
    if (m_coinBuy.first == 0) m_coinBuy = readPair(getString("BuyCoin_Config"), "coin");
    return m_coinBuy;
}
