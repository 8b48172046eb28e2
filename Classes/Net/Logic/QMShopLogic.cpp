#include "Classes/Net/Logic/QMShopLogic.h"

#include "Classes/Net/Logic/LogicSingleton.h"
#include "Classes/Data/QMSingletons.h"

QMShopLogic* QMShopLogic::getInstance() { return LogicSingleton<QMShopLogic>::get(); }

void QMShopLogic::resetInstance() { LogicSingleton<QMShopLogic>::reset(); }

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMShopLogic", QMSingletons::kNetLogic,
                                                     &QMShopLogic::resetInstance};
