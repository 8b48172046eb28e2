#pragma once
// Per-stage strength of enemies: enemy group (a stage's enemyConfigId) ->
// enemy id -> values.

#include <memory>
#include <string>
#include <unordered_map>

struct EnemyValue {
    int id = 0;
    int groupId = 0;
    int enemyId = 0;
    int enemyLv = 0;
    int enemyHp = 0;
    float enemyAtk = 0;
    int enemyExp = 0;
    int enemyCoin = 0;
};

class QMStageEnemyInfo {
public:
    using Group = std::unordered_map<int, std::unique_ptr<EnemyValue>>;

    void load();
    void clear() { m_groups.clear(); }
    bool ReadStageEnemyInfoFromCSVFile(const std::string& path);

    // Null when the group or the enemy in that group is missing.
    EnemyValue* getEnemyValue(int groupId, int enemyId) const;
    const std::unordered_map<int, Group>& getAll() const { return m_groups; }

private:
    std::unordered_map<int, Group> m_groups;
};
