/*
 * Forwards effect requests to QMSpineEffect::create() through a single instance built on first
 * use.
 */
#include "Classes/Battle/Effect/QMEffectManager.h"

#include "Classes/Battle/Effect/QMSpineEffect.h"

QMEffectManager* QMEffectManager::getInstance() {
    static QMEffectManager instance;
    return &instance;
}

QMSpineEffect* QMEffectManager::createEffect(int id) const { return QMSpineEffect::create(id); }
