/*
 * Turns the dialog's buttons into login requests and leaves the outcome to the reply observers,
 * which are registered while the layer is entered. Sending does not close the dialog; a reply with
 * result 0 or the close button does, both through removeSelf. Registration and binding open a
 * second dialog as a child of this one, so removing this layer takes that child along.
 */
#include "Classes/Screens/Login/QMLoginLayer.h"

#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Screens/Login/QMAccountRules.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"

#include "message.pb.h"

namespace {

namespace pb = VevovOveDede::HttpMessage;

// Entering and leaving both walk this list, so an id added here is observed and released without
// further changes.
constexpr int kLoginReplies[] = {1, 2, 3, 4};

// Identifies the player by device values instead of an account. The submit button in tourist mode
// passes the host's channel, the tourist button an empty one.
void sendFastLogin(const std::string& channel) {
    auto body = std::make_unique<pb::ReqFastRegisterLoginData>();
    body->set_imei(JniFunc::getImei());
    body->set_imsi(JniFunc::getImsi());
    body->set_channel(channel);
    HttpTool::getInstance()->send(RequestId::ReqFastRegisterLogin, std::move(body), true);
}

} // namespace

QMLoginLayer* QMLoginLayer::create(int mode) {
    return engine::makeAutoreleased<QMLoginLayer>(&QMLoginLayer::init, mode);
}

bool QMLoginLayer::init(int mode) {
    if (!initWithLayout(mode, kLayoutFile)) {
        return false;
    }
    LayoutNodes nodes(root_, kLayoutFile);
    account_ = nodes.find<engine::ui::TextField>("textfield_account");
    password_ = nodes.find<engine::ui::TextField>("textfield_password");
    auto* login = nodes.find<engine::ui::Button>("btn_login");
    auto* close = nodes.find<engine::ui::Button>("btn_close");
    auto* tourist = nodes.find<engine::ui::Button>("btn_tourist");
    auto* registry = nodes.find<engine::ui::Button>("btn_registry");
    auto* bind = nodes.find<engine::ui::Button>("btn_bind");
    // The listeners below are attached without null checks, so a layout lacking one of these nodes
    // must end init here.
    if (!nodes.complete()) {
        return false;
    }
    login->addClickEventListener([this](engine::Ref*) { onSubmitBtnPressed(); });
    close->addClickEventListener([this](engine::Ref*) { onCloseBtnPressed(); });
    tourist->addClickEventListener([this](engine::Ref*) { onFastLoginBtnPressed(); });
    registry->addClickEventListener([this](engine::Ref*) { onRegistryNewPlayerBtnPressed(); });
    bind->addClickEventListener([this](engine::Ref*) { onBindBtnPressed(); });
    return true;
}

void QMLoginLayer::onStaticEnter() {
    for (int id : kLoginReplies) {
        ObserverCenter::getInstance()->addServerObserver(this, &QMLoginLayer::onCloseDialog, id, 0);
    }
}

void QMLoginLayer::onStaticExit() {
    for (int id : kLoginReplies) {
        ObserverCenter::getInstance()->removeServerObserver(this, id);
    }
}

void QMLoginLayer::onSubmitBtnPressed() {
    // In tourist mode the text fields are neither read nor checked.
    if (mode_ == kTouristSubmit) {
        sendFastLogin(JniFunc::getChannel());
        return;
    }
    const std::string account = account_->getString();
    const std::string password = password_->getString();
    // A failed check shows its toast and sends nothing; the dialog stays open with the text as
    // typed.
    if (const char* failed = QMAccountRules::checkLogin(account, password)) {
        QMSharedInterface::getInstance()->addToast(failed);
        return;
    }
    auto body = std::make_unique<pb::ReqNormalLoginData>();
    body->set_account(account);
    body->set_password(password);
    HttpTool::getInstance()->send(RequestId::ReqNormalLogin, std::move(body), true);
}

void QMLoginLayer::onFastLoginBtnPressed() {
    // The tourist button sends no channel.
    sendFastLogin("");
}

void QMLoginLayer::openRegistry(int mode) {
    QMRegistryNormal* dialog = QMRegistryNormal::create(mode);
    // When creation fails, registry_ still holds the dialog opened before, if there was one.
    if (!dialog) {
        return;
    }
    registry_ = dialog;
    addChild(dialog, 10);
    // Set before opening, so that the dialog's own close also takes it out of this layer.
    // registry_ keeps a reference, so the pointer from getRegistry stays valid after that, until
    // the next dialog replaces it.
    dialog->enableCloseToRemove();
    dialog->open();
}

void QMLoginLayer::onRegistryNewPlayerBtnPressed() { openRegistry(QMRegistryNormal::kRegister); }

void QMLoginLayer::onBindBtnPressed() { openRegistry(QMRegistryNormal::kBind); }

void QMLoginLayer::onCloseDialog(const QMHttpResponse& response) {
    // Another result leaves the dialog open for a new attempt.
    if (response.rstCode == 0) {
        removeSelf();
    }
}

void QMLoginLayer::onCloseBtnPressed() { removeSelf(); }

void QMLoginLayer::removeSelf() {
    // Removal from the parent can drop the last reference to this layer; keep holds it until the
    // method has returned from both calls.
    engine::RefPtr<QMLoginLayer> keep(this);
    close();
    removeFromParentAndCleanup(true);
}
