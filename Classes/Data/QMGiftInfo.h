/*
 * Keeps one record per id: the base table supplies loading, ownership and lookup, and the class
 * adds only the reward list.
 */
#pragma once
// Gift packs.

#include <string>
#include <vector>

#include "Classes/Data/QMKeyedTable.h"
#include "Classes/Data/Reward.h"

struct Gift_Info {
    int id = 0;
    int type = 0;
    // Filled by readExtra, since a layout field can only be an int, float, bool or string.
    std::vector<Reward> rewards;
    int restTime = 0;
    std::string desc;
};

class QMGiftInfo : public QMKeyedTable<Gift_Info> {
public:
    QMGiftInfo();
    bool ReadInfoFromJsonFile(const std::string& path) { return readFile(path); }
    Gift_Info* getInfoById(int id) const { return find(id); }

protected:
    bool readExtra(const rapidjson::Value& row, Gift_Info& record, const QMRowContext& ctx) override;
};
