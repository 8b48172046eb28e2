/*
 * Takes a new name from a text field, sends it to the server and reports success. Opening the
 * dialog and every accepted rename go through refreshUi(), which empties the field and shows
 * either the free tip or the price in gems. Nothing is renamed locally: onClickSure() only sends
 * the request, and onReqChangeName() acts once the response is there.
 */
#include "Classes/Screens/Rank/QMChangeNameDialog.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "message.pb.h"

#include <cstdio>

QMChangeNameDialog* QMChangeNameDialog::create() { return engine::makeAutoreleased<QMChangeNameDialog>(); }

bool QMChangeNameDialog::init() {
    if (!QMStaticLayer::init()) return false;
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;

    LayoutNodes nodes(root, kLayoutFile);
    freeTip_ = nodes.find<engine::ui::Text>("TipText1");
    costTip_ = nodes.find<engine::ui::Text>("TipText2");
    costIcon_ = nodes.find<engine::Sprite>("Sp");
    nameField_ = nodes.find<engine::ui::TextField>("NameTextField");
    auto* back = nodes.find<engine::ui::Button>("ReturnBt");
    auto* sure = nodes.find<engine::ui::Button>("SureBt");
    // Has to pass before the listeners are attached, since both buttons are used unchecked below.
    if (!nodes.complete()) return false;

    back->addClickEventListener([this](engine::Ref* sender) { onClickReturn(sender); });
    sure->addClickEventListener([this](engine::Ref* sender) { onClickSure(sender); });
    return true;
}

float QMChangeNameDialog::onOpen() {
    refreshUi();
    return 0.0f;
}

// Paired with onStaticExit(), so that responses are handled only between the two calls and no
// second registration builds up.
void QMChangeNameDialog::onStaticEnter() {
    ObserverCenter::getInstance()->addServerObserver(this, &QMChangeNameDialog::onReqChangeName,
                                                     VevovOveDede::HttpMessage::OnReqChangeName, 0);
}

void QMChangeNameDialog::onStaticExit() {
    ObserverCenter::getInstance()->removeServerObserver(this, VevovOveDede::HttpMessage::OnReqChangeName);
}

void QMChangeNameDialog::refreshUi() {
    nameField_->setString("");
    // Any count other than 0 means the free rename is used up. At 0 only the free tip shows; at 1
    // or more the price text and its icon take its place.
    const bool renamedBefore = PlayerNetData::getInstance()->getGameRecord(GAME_RENAME_COUNT) != 0;
    freeTip_->setVisible(!renamedBefore);
    costTip_->setVisible(renamedBefore);
    costIcon_->setVisible(renamedBefore);
    if (renamedBefore) {
        const int cost = QMDataManager::getInstance()->m_GameConfig->getInt32("ChangeNameCostGem");
        char text[64];
        // kCostFormat has to take exactly one int. A longer result is cut to 63 bytes and still
        // terminated.
        std::snprintf(text, sizeof text, kCostFormat, cost);
        costTip_->setString(text);
    }
}

void QMChangeNameDialog::onClickSure(engine::Ref*) {
    const std::string& name = nameField_->getString();
    // Only the empty string is stopped here; any other name is sent, and the response's result
    // code tells whether it was accepted.
    if (name.empty()) {
        QMSharedInterface::getInstance()->addToast(kEmptyName);
        return;
    }
    auto body = std::make_unique<VevovOveDede::HttpMessage::ReqChangeNameData>();
    body->set_name(name);
    HttpTool::getInstance()->send(VevovOveDede::HttpMessage::ReqChangeName, std::move(body), true);
}

void QMChangeNameDialog::onClickReturn(engine::Ref*) { close(); }

void QMChangeNameDialog::onReqChangeName(const QMHttpResponse& response) {
    // Returning before refreshUi() leaves the typed name in the field, so the player can correct
    // it and try again.
    if (response.rstCode != 0) return; // the transport shows the server's message
    // Switches the tip from free to paid once the player state counts this rename. The dialog
    // stays open until the player closes it.
    refreshUi();
    QMSharedInterface::getInstance()->addToast(kRenamed);
    ObserverCenter::getInstance()->notify(EVENT_INFO_CHANGE, nullptr);
}
