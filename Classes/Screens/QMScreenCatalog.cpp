#include "Classes/Screens/QMScreenCatalog.h"

#include "Classes/Foundation/App/QMAppDelegate.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/State/QMTimeManager.h"
#include "Classes/Screens/TopUp/QMChargeScene.h"

void QMScreenCatalog::install() {
    QMUIManager::registerScene("ShopScene", [] { return QMChargeScene::createScene(); });
    QMAppDelegate::setLifecycleHooks({
        [] { QMTimeManager::getInstance()->appEnterBackground(); },
        [] { QMTimeManager::getInstance()->appEnterForeground(); },
    });
}
