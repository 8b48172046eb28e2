#include "Classes/Net/Logic/QMShopLogic.h"

#include "Classes/Net/Logic/LogicSingleton.h"

QMShopLogic* QMShopLogic::getInstance() { return LogicSingleton<QMShopLogic>::get(); }

void QMShopLogic::resetInstance() { LogicSingleton<QMShopLogic>::reset(); }
