#include "Classes/Screens/QMScreenCatalog.h"

#include "Classes/Foundation/App/QMAppDelegate.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/State/QMTimeManager.h"
#include "Classes/Screens/Gacha/QMGashaponScene.h"
#include "Classes/Screens/Hero/QMCardListScene.h"
#include "Classes/Screens/TopUp/QMChargeScene.h"

void QMScreenCatalog::install() {
    QMUIManager::registerScene("ShopScene", [] { return QMChargeScene::createScene(); });
    QMUIManager::registerScene("GashponScene", [] { return QMGashaponScene::createScene(); });
    QMAppDelegate::setLifecycleHooks({
        [] { QMTimeManager::getInstance()->appEnterBackground(); },
        [] { QMTimeManager::getInstance()->appEnterForeground(); },
    });
    QMUIManager::registerScene(QMCardListScene::kSceneName, [] { return QMCardListScene::createScene(); });
}
