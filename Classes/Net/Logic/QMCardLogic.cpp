/*
 * Checks a player's chosen name against the forbidden-word table held by QMDataManager, and keeps
 * no state of its own.
 */
#include "Classes/Net/Logic/QMCardLogic.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Net/Logic/LogicSingleton.h"
#include "Classes/Data/QMSingletons.h"

QMCardLogic* QMCardLogic::getInstance() { return LogicSingleton<QMCardLogic>::get(); }

void QMCardLogic::resetInstance() { LogicSingleton<QMCardLogic>::reset(); }

bool QMCardLogic::isNameLegal(const std::string& name) const {
    const auto& words = QMDataManager::getInstance()->m_ForbiddenWordInfo;
    // While no table is set the name counts as legal, so the check refuses nothing until the data
    // is there.
    return !(words && words->isCotainWord(name));
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMCardLogic", QMSingletons::kNetLogic,
                                                     &QMCardLogic::resetInstance};
