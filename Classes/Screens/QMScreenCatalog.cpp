#include "Classes/Screens/QMScreenCatalog.h"

#include "Classes/Foundation/App/QMAppDelegate.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/State/QMTimeManager.h"
#include "Classes/Screens/Gacha/QMGashaponScene.h"
#include "Classes/Screens/Quest/QMQuestListScene.h"
#include "Classes/Screens/TopUp/QMChargeScene.h"

void QMScreenCatalog::install() {
    QMUIManager::registerScene("ShopScene", [] { return QMChargeScene::createScene(); });
    QMUIManager::registerScene("GashponScene", [] { return QMGashaponScene::createScene(); });
    QMUIManager::registerScene("QuestListScene", [] { return QMQuestListScene::createScene(); });
    QMAppDelegate::setLifecycleHooks({
        [] { QMTimeManager::getInstance()->appEnterBackground(); },
        [] { QMTimeManager::getInstance()->appEnterForeground(); },
    });
}
