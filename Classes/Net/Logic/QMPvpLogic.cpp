#include "Classes/Net/Logic/QMPvpLogic.h"

#include "Classes/Net/Logic/LogicSingleton.h"

QMPvpLogic* QMPvpLogic::getInstance() { return LogicSingleton<QMPvpLogic>::get(); }

void QMPvpLogic::resetInstance() { LogicSingleton<QMPvpLogic>::reset(); }
