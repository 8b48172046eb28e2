/*
 * Takes the game back to the login scene. restartGame first starts a new transport session and
 * empties the player, arena, rank and server-logic state, and only then builds the scene and hands
 * it to the director, so the new scene starts from cleared data.
 */
#include "Classes/Net/Logic/QMGameLogic.h"

#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/Logic/LogicSingleton.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Net/State/QMTimeManager.h"
#include "Classes/Net/State/RankNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "Classes/Data/QMSingletons.h"

QMGameLogic* QMGameLogic::getInstance() { return LogicSingleton<QMGameLogic>::get(); }

void QMGameLogic::resetInstance() { LogicSingleton<QMGameLogic>::reset(); }

void QMGameLogic::restartGame() {
    HttpTool::getInstance()->beginNewSession();
    PlayerNetData::getInstance()->clear();
    PvpNetData::getInstance()->clear();
    RankNetData::getInstance()->clear();
    QMServerLogic::getInstance()->clear();
    QMUIManager::getInstance()->clearStack();
    QMTimeManager::getInstance()->stop();

    engine::Scene* scene = QMUIManager::getInstance()->createLoginScene();
    // By now the session and the state have already been reset, so on this path the old scene goes
    // on running over empty data; nothing is rolled back.
    if (!scene) {
        engine::logError("restart: no login scene could be built; the running scene stays");
        return;
    }
    engine::Director::getInstance()->replaceScene(scene);
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMGameLogic", QMSingletons::kNetLogic,
                                                     &QMGameLogic::resetInstance};
