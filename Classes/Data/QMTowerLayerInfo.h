#pragma once
// Tower floors in file order: floor n is row n - 1.

#include <string>
#include <vector>

#include "Classes/Data/QMListTable.h"
#include "Classes/Data/Reward.h"

struct TowerLayer_Info {
    int id = 0;
    std::vector<Reward> rewards;
    std::vector<int> battleArray; // tower-hero ids defending the floor
};

class QMTowerLayerInfo : public QMListTable<TowerLayer_Info> {
public:
    QMTowerLayerInfo();
    // Floor from 1; null outside 1..number of floors.
    TowerLayer_Info* getInfo(int floor) const { return at(floor - 1); }

protected:
    bool readExtra(const rapidjson::Value& row, TowerLayer_Info& record, const QMRowContext& ctx) override;
};
