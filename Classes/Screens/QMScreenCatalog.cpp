/*
 * Hands callbacks for the game's screens to the navigator, the guide state and the app delegate.
 * install() itself calls no scene factory; it only passes lambdas, which capture nothing and look
 * up their managers when they run. Plain scenes go in under a name or a Screen value, while the
 * two battle scenes go in as groups of one factory and the setup functions that prepare its scene.
 */
#include "Classes/Screens/QMScreenCatalog.h"

#include "Classes/BattleScene/Pve/QMPveScene.h"
#include "Classes/BattleScene/Pvp/QMPvpScene.h"
#include "Classes/Foundation/App/QMAppDelegate.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "Classes/Net/State/QMTimeManager.h"
#include "Classes/Screens/Arena/QMPvpListMenu.h"
#include "Classes/Screens/Dungeon/QMFBScene.h"
#include "Classes/Screens/Gacha/QMGashaponScene.h"
#include "Classes/Screens/Quest/QMQuestListScene.h"
#include "Classes/Screens/Guide/QMGuideManager.h"
#include "Classes/Screens/Hero/QMCardListScene.h"
#include "Classes/Screens/Loading/QMLoadingScene.h"
#include "Classes/Screens/MainMenu/QMMainMenuScene.h"
#include "Classes/Screens/Server/QMServerScene.h"
#include "Classes/Screens/Start/QMStartScene.h"
#include "Classes/Screens/TopUp/QMChargeScene.h"
#include "Classes/Screens/WorldMap/QMWorldMapScene.h"
#include "Classes/Screens/Tower/QMTowerMenu.h"

void QMScreenCatalog::install() {
    QMUIManager::registerScene("StartScene", [] { return QMStartScene::createScene(); });
    QMUIManager::registerScene("MainMenuScene", [] { return QMMainMenuScene::createScene(); });
    QMUIManager::registerScene("ShopScene", [] { return QMChargeScene::createScene(); });
    // The setup functions cast the scene down without a check, so they may only be given a scene
    // that the factory in the same group built.
    QMUIManager::registerPveScene({
        [] { return QMPveScene::createScene(); },
        [](engine::Scene* scene, StoryType type, int chapter, int stage) {
            static_cast<QMPveScene*>(scene)->SetStage(type, chapter, stage);
        },
        [](engine::Scene* scene, DungeonType type, DungeonDifficult difficulty) {
            static_cast<QMPveScene*>(scene)->setDungeon(type, difficulty);
        },
    });
    QMUIManager::registerPvpScene({
        [] { return QMPvpScene::createScene(); },
        [](engine::Scene* scene, const VevovOveDede::HttpMessage::PBPvpUserBaseInfo& opponent) {
            // Passes the address of the caller's object, with no copy made here, so opponent has
            // to stay alive at least until setArena() returns.
            static_cast<QMPvpScene*>(scene)->setArena(&opponent);
        },
        [](engine::Scene* scene, int floor, const std::map<int, VevovOveDede::HttpMessage::PBHeroValue*>& heroes) {
            static_cast<QMPvpScene*>(scene)->setTower(floor, heroes);
        },
    });
    QMUIManager::registerScene("GashponScene", [] { return QMGashaponScene::createScene(); });
    // The literal has to equal QMQuestListScene::kSceneName, which that scene writes into its
    // saved state.
    QMUIManager::registerScene("QuestListScene", [] { return QMQuestListScene::createScene(); });
    QMUIManager::registerScreen(QMUIManager::Screen::Tower, [] { return QMTowerMenu::createScene(); });
    QMUIManager::registerScreen(QMUIManager::Screen::Pvp, [] { return QMPvpListMenu::createScene(); });
    QMUIManager::registerScreen(QMUIManager::Screen::Loading, [] { return QMLoadingScene::createScene(); });
    QMUIManager::registerScreen(QMUIManager::Screen::Login, [] { return QMServerScene::createScene(); });
    // exists() is asked before getInstance(), so a query made while there is no guide manager
    // answers false without asking for the instance.
    QMGuideState::setQuery([] { return QMGuideManager::exists() && QMGuideManager::getInstance()->GetIsInGuide(); });
    QMGuideState::setGroupQuery(
        [] { return QMGuideManager::exists() ? QMGuideManager::getInstance()->getGroup() : 0; });
    // The pair goes by position, background first and foreground second. Both lambdas have the
    // same shape, so the compiler would not notice a swap.
    QMAppDelegate::setLifecycleHooks({
        [] { QMTimeManager::getInstance()->appEnterBackground(); },
        [] { QMTimeManager::getInstance()->appEnterForeground(); },
    });
    QMUIManager::registerScene(QMWorldMapScene::kSceneName, [] { return QMWorldMapScene::createScene(); });
    QMUIManager::registerScene(QMFBScene::kSceneName, [] { return QMFBScene::createScene(); });
    QMUIManager::registerScene(QMCardListScene::kSceneName, [] { return QMCardListScene::createScene(); });
}
