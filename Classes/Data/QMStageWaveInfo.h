#pragma once
// Waves of stages and dungeons: each wave spawns groups, a group is a tile map
// ("tile/group/" + tmxName + ".tmx") whose places get enemies.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Data/QMKeyedTable.h"

struct Group_Info {
    std::string tmxName;
    std::map<int, int> places; // place id -> enemy id
};

struct Wave_Info {
    int id = 0;
    float waveInterval = 0;
    std::vector<Group_Info> groups;
};

class QMStageWaveInfo : public QMKeyedTable<Wave_Info, std::map<int, std::unique_ptr<Wave_Info>>> {
public:
    QMStageWaveInfo();
    bool ReadWaveInfoFromJson(const std::string& path) { return readFile(path); }
    Wave_Info* getWaveConfig(int waveId) const { return find(waveId); }

protected:
    bool readExtra(const rapidjson::Value& row, Wave_Info& record, const QMRowContext& ctx) override;
};
