#pragma once
// Item sets of the gacha: rows by group with weights, and weighted draws.

#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/Data/QMGroupedRows.h"
#include "Classes/Data/Reward.h"

struct ItemSetConfig {
    Reward item; // mainType "itemType", subType "itemSubType", count "num"
    int weight = 0;
};

class QMItemSetsConfig {
public:
    QMItemSetsConfig();

    void load() { ReadInfoFromJsonFile("data/SD_ItemSelectSet.json"); }
    void clear();
    bool ReadInfoFromJsonFile(const std::string& path);

    // The table's own list; a missing group is created empty.
    QMGroupedRows<ItemSetConfig>::List& getItemSetById(int groupId) { return m_rows.group(groupId); }
    int getTotalWeight(int groupId) const;
    // `count` copies drawn by weight with the game's random generator; without
    // repeats each row comes at most once. A group without positive weight
    // gives nothing.
    std::vector<ItemSetConfig> getRandomItem(int groupId, int count, bool allowRepeat);

private:
    QMGroupedRows<ItemSetConfig> m_rows;
    std::unordered_map<int, int> m_totalWeights;
};
