/*
 * Turns an AIType number into a new hero or enemy targeting node; the node has no unit until
 * setInfo is called on it.
 */
#include "Classes/Battle/AI/QMAIManager.h"

#include "Classes/Battle/AI/QMEnemyAI.h"
#include "Classes/Battle/AI/QMHeroAI.h"

QMAIManager* QMAIManager::getInstance() {
    static QMAIManager instance;
    return &instance;
}

QMAI* QMAIManager::createAI(int type) const {
    switch (static_cast<AIType>(type)) {
        case AIType::Hero: return QMHeroAI::create();
        case AIType::Enemy: return QMEnemyAI::create();
    }
    return nullptr;
}
