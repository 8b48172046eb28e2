#include "Classes/Net/Logic/QMPvpLogic.h"

#include "Classes/Net/Logic/LogicSingleton.h"
#include "Classes/Data/QMSingletons.h"

QMPvpLogic* QMPvpLogic::getInstance() { return LogicSingleton<QMPvpLogic>::get(); }

void QMPvpLogic::resetInstance() { LogicSingleton<QMPvpLogic>::reset(); }

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMPvpLogic", QMSingletons::kNetLogic, &QMPvpLogic::resetInstance};
