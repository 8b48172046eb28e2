#pragma once
// Player levels: the ship's hit points and the power caps at each level.

#include <string>

#include "Classes/Data/QMKeyedTable.h"

struct PlayerLevel_Info {
    int level = 0;
    int hp = 0;
    int storyPowerMax = 0;
    int pvpPowerMax = 0;
};

class QMPlayerLevelConfig
    : public QMKeyedTable<PlayerLevel_Info, std::unordered_map<int, std::unique_ptr<PlayerLevel_Info>>,
                          &PlayerLevel_Info::level> {
public:
    QMPlayerLevelConfig();
    bool ReadInfoFromJsonFile(const std::string& path) { return readFile(path); }
    PlayerLevel_Info* getInfo(int level) const { return find(level); }
};
