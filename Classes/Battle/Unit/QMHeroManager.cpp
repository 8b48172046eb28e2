/*
 * Hands out one shared manager, which builds each hero by passing its value to QMBaseHero.
 */
#include "Classes/Battle/Unit/QMHeroManager.h"

#include "Classes/Battle/Unit/QMBaseHero.h"

QMHeroManager* QMHeroManager::getInstance() {
    static QMHeroManager instance;
    return &instance;
}

QMBaseHero* QMHeroManager::createHero(const QMHeroValue& value) const { return QMBaseHero::create(value); }
