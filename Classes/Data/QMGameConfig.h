#pragma once
// Tuning values by key ("data/SD_GameConfig.json": rows of "key" and "value",
// every value a string). A few values hold JSON, parsed on first use and kept
// until the table is loaded again.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QMGameConfig {
public:
    void load() { ReadInfoFromCSVFile("data/SD_GameConfig.json"); }
    void clear();
    bool ReadInfoFromCSVFile(const std::string& path);

    // Leading blanks, sign and digits, clamped to the type's range; 0 when the
    // key is missing or the value does not start with a number.
    int32_t getInt32(const std::string& key) const;
    int64_t getInt64(const std::string& key) const;
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;

    int getStarUpFragCost(int star) const { return getInt32("StarUpCost_" + std::to_string(star)); }
    int getStarUpCoinCost(int star) const { return getInt32("StarUpCoinCost_" + std::to_string(star)); }

    // Daily refresh points of a ShopType, from "ShopRefreshTime".
    const std::vector<int>& getShopTimePoints(int shopType);
    // (gem cost, power gained) of a PowerType: 1 story, 2 arena.
    const std::pair<int, int>& getPowerBuyInfo(int powerType);
    // Gems to unlock a hero of that rarity (from 1); 0 outside the list.
    int getUnlockCost(int rare);
    // (gem cost, coins gained).
    const std::pair<int, int>& getCoinBuyInfo();

    const std::map<std::string, std::string>& getAll() const { return m_entries; }

private:
    std::map<std::string, std::string> m_entries;
    std::map<int, std::vector<int>> m_shopTimes;
    std::map<int, std::pair<int, int>> m_powerBuy;
    std::vector<int> m_unlockCost;
    std::pair<int, int> m_coinBuy{0, 0};
};
