#pragma once
// Enemies: how they act and defend. Hit points and attack come per stage from
// QMStageEnemyInfo.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Data/QMKeyedTable.h"

struct EnemySkillInfo {
    int skillId = 0;
    // attribute index (from 1) -> (base value, step value)
    std::map<int, std::pair<float, float>> params;
};

struct Enemy_Info {
    int id = 0;
    std::string name;
    int roleAniId = 0;
    int atkPriority = 0; // EnemyAtkPriority
    int actionType = 0; // EnemyActionType: 1 melee, 2 ranged, 3 plant, 4 beetle, 5 portal
    int bulletId = 0;
    int atkType = 0;
    float moveSpeed = 0;
    float atkInterval = 0;
    float critRate = 0;
    float critValue = 0;
    float magicArmor = 0;
    float physicsArmor = 0;
    float dodge = 0;
    int atkRange = 0;
    std::vector<EnemySkillInfo> skills;
    std::string desc;
};

class QMEnemyInfo : public QMKeyedTable<Enemy_Info> {
public:
    QMEnemyInfo();
    bool ReadInfoFromJsonFile() { return readFile(path()); }
    Enemy_Info* getInfoById(int id) const { return find(id); }

    // The "skillId" text; text that does not parse gives no skills.
    static std::vector<EnemySkillInfo> parseSkillInfo(const std::string& text);

protected:
    bool readExtra(const rapidjson::Value& row, Enemy_Info& record, const QMRowContext& ctx) override;
};
