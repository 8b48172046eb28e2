#pragma once
// What story stages and dungeons share; a plain value, copied member-wise.

#include <string>
#include <vector>

#include "Classes/Data/QMTableReader.h"

struct StageReward {
    int rewardId = 0; // id in the stage reward table
    int firstProb = 0;
    int secondProb = 0;
};

struct StageBase {
    std::string name;
    std::string desc;
    int dailyLimit = 0;
    int powerCost = 0;
    std::string sceneFile; // "pic/level/" + sceneFile + ".jpg"
    int enemyConfigId = 0; // group of the stage-enemy table
    std::vector<int> waves;
    std::vector<StageReward> rewards;

    // Reads the shared keys of a stage or dungeon row; false (logged) when its
    // "wave" or "reward" text is not JSON, and the row is to be skipped.
    bool readFrom(const rapidjson::Value& row, const QMRowContext& ctx);
};
