#include "Classes/Screens/QMScreenCatalog.h"

#include "Classes/Foundation/App/QMAppDelegate.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/State/QMTimeManager.h"

void QMScreenCatalog::install() {
    QMAppDelegate::setLifecycleHooks({
        [] { QMTimeManager::getInstance()->appEnterBackground(); },
        [] { QMTimeManager::getInstance()->appEnterForeground(); },
    });
}
