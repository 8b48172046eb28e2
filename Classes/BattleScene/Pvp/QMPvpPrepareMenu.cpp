/*
 * Ties the shared team editing to the arena team and turns the start button into either a server
 * request or a local event. The battle state's pvpKind, set by the scene's set-up, decides which,
 * and the return button reads the same field. In the arena the menu only sends, and the controller
 * moves on with the reply; on a tower floor the menu finds the controller in the running scene and
 * pushes the event itself.
 */
#include "Classes/BattleScene/Pvp/QMPvpPrepareMenu.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/BattleScene/Pvp/QMPvpController.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextBMFont.h"

#include "message.pb.h"

#include <memory>
#include <string>

namespace pb = VevovOveDede::HttpMessage;

namespace {

// Camp 1 is the player's side. QMPvpScene::onToBattle asks the same function for the same camp, so
// panel and fight share their places.
engine::Vec2 playerSidePlace(int index) { return VornTools::getPVPHeroGridPos(index, 1); }

const QMPrepareMenuBase::Kind kArenaKind{QMPvpPrepareMenu::kLayoutFile, TEAM_PVP, &playerSidePlace, true};

// The controller of the running PvP scene (a direct child of it), or null.
QMPvpController* runningController() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* controller = dynamic_cast<QMPvpController*>(child)) return controller;
    }
    return nullptr;
}

} // namespace

QMPvpPrepareMenu* QMPvpPrepareMenu::create() { return engine::makeAutoreleased<QMPvpPrepareMenu>(); }

QMPvpPrepareMenu::QMPvpPrepareMenu() : QMPrepareMenuBase(kArenaKind) {}

void QMPvpPrepareMenu::findTopNodes(LayoutNodes& nodes, engine::Node* top) {
    m_power = nodes.find<engine::ui::TextBMFont>("lbl_power", top);
}

void QMPvpPrepareMenu::refrestTop() {
    const pb::PBTeam* saved = savedTeam();
    // Without a saved team the label shows 0. findTopNodes must have set the label before this
    // runs.
    m_power->setString(std::to_string(saved != nullptr ? saved->teamce() : 0));
}

void QMPvpPrepareMenu::sendStart() {
    const QMGameState* state = QMGameState::getInstance();
    if (state->pvpKind == PvpKind::Arena) {
        // The request names the opponent by the record's id, so without a record nothing is sent
        // and the controller stays in its preparation phase.
        if (state->opponent == nullptr) {
            engine::logError("arena start without an opponent record");
            return;
        }
        auto body = std::make_unique<pb::ReqStartPvpData>();
        body->set_targetuserid(state->opponent->id);
        HttpTool::getInstance()->send(pb::ReqStartPvp, std::move(body), true);
        return;
    }
    // A tower floor needs no word from the server.
    if (QMPvpController* controller = runningController()) {
        controller->pushEvent(QMPvpController::kStartEvent);
    } else {
        engine::logError("tower start outside a PvP scene");
    }
}

void QMPvpPrepareMenu::onBtnReturnCallback() {
    if (QMGameState::getInstance()->pvpKind == PvpKind::Tower) {
        QMUIManager::getInstance()->EnterTower();
    } else {
        QMUIManager::getInstance()->EnterPvp();
    }
}
