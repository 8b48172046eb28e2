/*
 * Lets the player choose how far to reset the tower, in steps of ten floors, and sends the choice
 * to the server. The state is a single level: level 0 stands for floor 1 and level n for floor 10
 * * n. Each change goes through setLevel, which keeps the labels and buttons in step with it. The
 * dialog stays open after the request and closes on a successful reply.
 */
#include "Classes/Screens/Tower/QMTowerResetDialog.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "message.pb.h"

#include <algorithm>
#include <string>

namespace pb = VevovOveDede::HttpMessage;

QMTowerResetDialog* QMTowerResetDialog::create() { return engine::makeAutoreleased<QMTowerResetDialog>(); }

bool QMTowerResetDialog::init() {
    if (!QMStaticLayer::init()) return false;
    enableCloseToRemove();
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;
    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* panel = nodes.find("Panel");
    layer_ = nodes.find<engine::ui::TextAtlas>("lbl_layer", panel);
    cost_ = nodes.find<engine::ui::Text>("lbl_cost", panel);
    coin_ = nodes.find<engine::Sprite>("sp_coin", panel);
    add_ = nodes.find<engine::ui::Button>("btn_add", panel);
    minus_ = nodes.find<engine::ui::Button>("btn_minus", panel);
    auto* ok = nodes.find<engine::ui::Button>("btn_ok", panel);
    auto* closeButton = nodes.find<engine::ui::Button>("btn_close", panel);
    if (!nodes.complete()) return false;
    add_->addClickEventListener([this](engine::Ref* sender) { onClickBtnAdd(sender); });
    minus_->addClickEventListener([this](engine::Ref* sender) { onClickBtnMinus(sender); });
    ok->addClickEventListener([this](engine::Ref* sender) { onClickBtnOk(sender); });
    closeButton->addClickEventListener([this](engine::Ref* sender) { onClickBtnClose(sender); });
    // Comes last because it writes to the nodes found above. The dialog starts at floor 1 with a
    // cost of 0.
    setLevel(0);
    return true;
}

// Paired with onStaticExit, so the dialog listens for the reply only between the two calls.
void QMTowerResetDialog::onStaticEnter() {
    ObserverCenter::getInstance()->addServerObserver(this, &QMTowerResetDialog::onReqResetTower, pb::OnReqResetTower,
                                                     0);
}

void QMTowerResetDialog::onStaticExit() {
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqResetTower);
}

// The subtraction keeps the target below the current floor: floor 37 gives 36 / 10 = 3, so floor
// 30, while floor 30 gives 29 / 10 = 2, so floor 20. Floors 1 to 10 give 0, and max keeps a
// negative result out.
int QMTowerResetDialog::maxLevel() {
    return std::max(0, (PlayerNetData::getInstance()->getEventRecord(EVENT_TOWER_LAYER) - 1) / 10);
}

// Does not check the range; the add and minus handlers do that before calling. Level 3 shows floor
// 30 at three times the configured cost, and level 0 shows floor 1 instead of 0.
void QMTowerResetDialog::setLevel(int level) {
    level_ = level;
    layer_->setString(std::to_string(std::max(level * 10, 1)));
    const int cost = QMDataManager::getInstance()->m_GameConfig->getInt32("Tower_Reset_Cost") * level;
    cost_->setString(std::to_string(cost));
    // Must follow setString, because the coin is placed by the new text's width. A text at x 200
    // and 40 wide puts the coin at 200 + 20 + 9 = 229.
    coin_->setPositionX(cost_->getPositionX() + cost_->getContentSize().width / 2 + 9.0f);
    minus_->setEnabled(level > 0);
    add_->setEnabled(level != maxLevel());
}

// The limit is tested here as well as through the button state, and it is read afresh from the
// player's record.
void QMTowerResetDialog::onClickBtnAdd(engine::Ref*) {
    if (level_ < maxLevel()) setLevel(level_ + 1);
}

void QMTowerResetDialog::onClickBtnMinus(engine::Ref*) {
    if (level_ >= 1) setLevel(level_ - 1);
}

void QMTowerResetDialog::onClickBtnOk(engine::Ref*) {
    auto body = std::make_unique<pb::ReqResetTowerData>();
    body->set_mode(2);
    // The same formula as the label in setLevel, so the floor sent is the floor shown.
    body->set_layer(std::max(level_ * 10, 1));
    HttpTool::getInstance()->send(pb::ReqResetTower, std::move(body), true);
}

void QMTowerResetDialog::onClickBtnClose(engine::Ref*) { close(); }

// A failed reply leaves the dialog open with its level kept, so the player can try again.
void QMTowerResetDialog::onReqResetTower(const QMHttpResponse& response) {
    if (response.rstCode == 0) close();
}
