#include "Classes/Screens/QMScreenCatalog.h"

#include "Classes/BattleScene/Pve/QMPveScene.h"
#include "Classes/Foundation/App/QMAppDelegate.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/State/QMTimeManager.h"
#include "Classes/Screens/TopUp/QMChargeScene.h"

void QMScreenCatalog::install() {
    QMUIManager::registerScene("ShopScene", [] { return QMChargeScene::createScene(); });
    QMUIManager::registerPveScene({
        [] { return QMPveScene::createScene(); },
        [](engine::Scene* scene, StoryType type, int chapter, int stage) {
            static_cast<QMPveScene*>(scene)->SetStage(type, chapter, stage);
        },
        [](engine::Scene* scene, DungeonType type, DungeonDifficult difficulty) {
            static_cast<QMPveScene*>(scene)->setDungeon(type, difficulty);
        },
    });
    QMAppDelegate::setLifecycleHooks({
        [] { QMTimeManager::getInstance()->appEnterBackground(); },
        [] { QMTimeManager::getInstance()->appEnterForeground(); },
    });
}
