#include "Classes/Net/Logic/QMCardLogic.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Net/Logic/LogicSingleton.h"

QMCardLogic* QMCardLogic::getInstance() { return LogicSingleton<QMCardLogic>::get(); }

void QMCardLogic::resetInstance() { LogicSingleton<QMCardLogic>::reset(); }

bool QMCardLogic::isNameLegal(const std::string& name) const {
    const auto& words = QMDataManager::getInstance()->m_ForbiddenWordInfo;
    return !(words && words->isCotainWord(name));
}
