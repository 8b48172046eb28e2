#pragma once
// Daily dungeons by row id; one row per (DungeonType, DungeonDifficult).

#include <map>
#include <memory>

#include "Classes/Data/QMKeyedTable.h"
#include "Classes/Data/StageBase.h"

struct StageDungeon_Info : StageBase {
    int id = 0;
    int type = 0; // DungeonType: 1 gold, 2 experience
    int difficult = 0; // DungeonDifficult: 1..3
};

class QMStageDungeonInfo : public QMKeyedTable<StageDungeon_Info, std::map<int, std::unique_ptr<StageDungeon_Info>>> {
public:
    QMStageDungeonInfo();
    // The first row in id order with that type and difficulty, or null.
    StageDungeon_Info* getDungeonInfo(int dungeonType, int difficult) const;

protected:
    bool readExtra(const rapidjson::Value& row, StageDungeon_Info& record, const QMRowContext& ctx) override;
};
