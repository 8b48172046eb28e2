#pragma once
// Quests: target count, rewards and the screen that a quest's jump opens.

#include <string>
#include <vector>

#include "Classes/Data/QMKeyedTable.h"
#include "Classes/Data/Reward.h"

struct Quest_Info {
    int id = 0;
    int type = 0; // 1 main line, 2 daily
    std::string name;
    std::string desc;
    int target = 0; // 1 for a target of type 1, else the first of its args
    int priority = 0;
    std::vector<Reward> rewards;
    bool hasJump = false;
    std::string scene; // navigator scene name
    std::vector<int> args;
};

class QMQuestInfo : public QMKeyedTable<Quest_Info> {
public:
    QMQuestInfo();
    bool ReadDataFromJson(const std::string& path) { return readFile(path); }
    Quest_Info* getInfoById(int id) const { return find(id); }

protected:
    bool readExtra(const rapidjson::Value& row, Quest_Info& record, const QMRowContext& ctx) override;
};
