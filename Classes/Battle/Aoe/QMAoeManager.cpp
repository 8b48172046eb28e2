/*
 * Creates the running effect that matches a config's type; a null config or a type outside AoeType
 * gives null, so the result has to be checked before use.
 */
#include "Classes/Battle/Aoe/QMAoeManager.h"

#include "Classes/Battle/Aoe/QMAoeConfig.h"
#include "Classes/Battle/Aoe/QMAoeInstant.h"
#include "Classes/Battle/Aoe/QMAoeInterval.h"

QMAoeManager* QMAoeManager::getInstance() {
    static QMAoeManager instance;
    return &instance;
}

QMBaseAoe* QMAoeManager::createAoe(const QMAoeConfig* config) const {
    if (config == nullptr) return nullptr;
    switch (config->type) {
        case AoeType::Instant: return QMAoeInstant::create(config);
        case AoeType::Interval: return QMAoeInterval::create(config);
    }
    return nullptr;
}
