#pragma once
// Builds PvE enemies for the battle scene. Stateless.

class QMBaseEnemy;
struct EnemyValue;

class QMEnemyManager {
public:
    static QMEnemyManager* getInstance();
    static void resetInstance() {}
    QMBaseEnemy* createZombie(const EnemyValue& value) const;
};
