#pragma once
// The items that stage and dungeon reward entries stand for, with amount ranges.

#include <map>
#include <memory>
#include <string>

#include "Classes/Data/QMKeyedTable.h"

struct StageAward_Info {
    int id = 0;
    int itemType = 0; // RewardMainType
    int itemSubType = 0;
    int min = 0;
    int max = 0;
};

class QMStageAwardInfo : public QMKeyedTable<StageAward_Info, std::map<int, std::unique_ptr<StageAward_Info>>> {
public:
    QMStageAwardInfo();
    bool ReadAwardInfoFromCSVFile(const std::string& path) { return readFile(path); }
    StageAward_Info* getAwardInfo(int id) const { return find(id); }
};
