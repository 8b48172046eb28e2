/*
 * Checks the typed fields and sends either a registration or a binding request, depending on the
 * mode given at creation. It observes no reply: once the request is sent the dialog closes,
 * whatever the server answers later. A failed check sends nothing and leaves the dialog open, so
 * the player can correct the text.
 */
#include "Classes/Screens/Login/QMRegistryNormal.h"

#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Screens/Login/QMAccountRules.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include "message.pb.h"

namespace pb = VevovOveDede::HttpMessage;

QMRegistryNormal* QMRegistryNormal::create(int mode) {
    return engine::makeAutoreleased<QMRegistryNormal>(&QMRegistryNormal::init, mode);
}

bool QMRegistryNormal::init(int mode) {
    if (!initWithLayout(mode, kLayoutFile)) {
        return false;
    }
    LayoutNodes nodes(root_, kLayoutFile);
    title_ = nodes.find<engine::ui::Text>("text_registry_title");
    account_ = nodes.find<engine::ui::TextField>("textfield_account");
    password_ = nodes.find<engine::ui::TextField>("textfield_password");
    again_ = nodes.find<engine::ui::TextField>("textfield_ensure_password");
    phone_ = nodes.find<engine::ui::TextField>("textfield_phone");
    auto* submit = nodes.find<engine::ui::Button>("btn_registry");
    auto* close = nodes.find<engine::ui::Button>("btn_close");
    auto* show = nodes.find<engine::ui::Button>("btn_show_password");
    auto* showAgain = nodes.find<engine::ui::Button>("btn_show_ensure_password");
    // The title and the button listeners are set without null checks, so init stops here when a
    // node is missing.
    if (!nodes.complete()) {
        return false;
    }
    // A mode other than kRegister counts as binding, here and in onSubmitBtnPressed; the two tests
    // have to agree, or the title would not match the request.
    title_->setString(mode_ == kRegister ? "注册账号" : "绑定账号");
    submit->addClickEventListener([this](engine::Ref*) { onSubmitBtnPressed(); });
    close->addClickEventListener([this](engine::Ref*) { onCloseBtnPressed(); });
    show->addClickEventListener([this](engine::Ref*) { onShowPasswordBtnPressed(); });
    showAgain->addClickEventListener([this](engine::Ref*) { onShowEnsurePasswordBtnPressed(); });
    return true;
}

void QMRegistryNormal::onSubmitBtnPressed() {
    const std::string account = account_->getString();
    const std::string password = password_->getString();
    const std::string phone = phone_->getString();
    // The repeated password is used for this comparison alone and is not part of either request.
    if (const char* failed = QMAccountRules::checkRegistration(account, password, again_->getString(), phone)) {
        QMSharedInterface::getInstance()->addToast(failed);
        return;
    }
    // Registration also carries the device identity and the channel; binding sends just the phone
    // number, account and password.
    if (mode_ == kRegister) {
        auto body = std::make_unique<pb::ReqNormalRegisterData>();
        body->set_imei(JniFunc::getImei());
        body->set_imsi(JniFunc::getImsi());
        body->set_iccid(JniFunc::getIccid());
        body->set_telephonenum(phone);
        body->set_loginaccount(account);
        body->set_password(password);
        body->set_channel(JniFunc::getChannel());
        HttpTool::getInstance()->send(RequestId::ReqNormalRegister, std::move(body), true);
    } else {
        auto body = std::make_unique<pb::ReqBindAccountData>();
        body->set_telephonenum(phone);
        body->set_loginaccount(account);
        body->set_password(password);
        HttpTool::getInstance()->send(RequestId::ReqBindAccount, std::move(body), true);
    }
    // Reached in both modes, but not after a failed check. The login layer turned on removal at
    // close, so this also takes the dialog off its parent.
    close();
}

void QMRegistryNormal::onCloseBtnPressed() { close(); }

// The field itself holds the shown or hidden state, so each press reverses it and no flag has to
// be kept in step. The repeated password has its own button and switches independently.
void QMRegistryNormal::onShowPasswordBtnPressed() { password_->setPasswordEnabled(!password_->isPasswordEnabled()); }

void QMRegistryNormal::onShowEnsurePasswordBtnPressed() { again_->setPasswordEnabled(!again_->isPasswordEnabled()); }
