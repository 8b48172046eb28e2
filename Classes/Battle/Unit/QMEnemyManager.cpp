/*
 * Hands out one shared manager, which builds each enemy by passing its value to QMBaseEnemy.
 */
#include "Classes/Battle/Unit/QMEnemyManager.h"

#include "Classes/Battle/Unit/QMBaseEnemy.h"

QMEnemyManager* QMEnemyManager::getInstance() {
    static QMEnemyManager instance;
    return &instance;
}

QMBaseEnemy* QMEnemyManager::createZombie(const EnemyValue& value) const { return QMBaseEnemy::create(value); }
