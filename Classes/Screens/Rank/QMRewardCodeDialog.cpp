/*
 * Sends the typed code to the server and hands the returned rewards to the shared award display.
 * The OK button builds the request, and the answer comes back separately through the observer
 * registered in onStaticEnter. Nothing is remembered between the two except the text in the input
 * field.
 */
#include "Classes/Screens/Rank/QMRewardCodeDialog.h"

#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Data/Reward.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "message.pb.h"

#include <vector>

namespace pb = VevovOveDede::HttpMessage;

QMRewardCodeDialog* QMRewardCodeDialog::create() { return engine::makeAutoreleased<QMRewardCodeDialog>(); }

bool QMRewardCodeDialog::init() {
    if (!QMStaticLayer::init()) return false;
    enableCloseToRemove();
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;

    LayoutNodes nodes(root, kLayoutFile);
    // The input and both buttons are looked up inside this node, so they must stay beneath it in
    // the layout.
    engine::Node* window = nodes.find("Window");
    input_ = nodes.find<engine::ui::TextField>("input_code", window);
    auto* ok = nodes.find<engine::ui::Button>("btn_ok", window);
    auto* cancel = nodes.find<engine::ui::Button>("btn_cancel", window);
    if (!nodes.complete()) return false;

    input_->setTextColor(engine::Color4B(27, 27, 27, 255));
    input_->setPlaceHolderColor(engine::Color4B(128, 128, 128, 255));
    ok->addClickEventListener([this](engine::Ref* sender) { onClickBtnOkCallback(sender); });
    cancel->addClickEventListener([this](engine::Ref* sender) { onClickBtnCancelCallback(sender); });
    return true;
}

// Paired with onStaticExit, which removes the registration by the same message id; a change of id
// has to be made in both.
void QMRewardCodeDialog::onStaticEnter() {
    ObserverCenter::getInstance()->addServerObserver(this, &QMRewardCodeDialog::onReqUseRewardCode,
                                                     pb::OnReqUseRewardCode, 0);
}

void QMRewardCodeDialog::onStaticExit() {
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqUseRewardCode);
}

void QMRewardCodeDialog::onClickBtnOkCallback(engine::Ref*) {
    auto body = std::make_unique<pb::ReqUseRewardCodeData>();
    body->set_code(input_->getString());
    HttpTool::getInstance()->send(pb::ReqUseRewardCode, std::move(body), true);
}

void QMRewardCodeDialog::onClickBtnCancelCallback(engine::Ref*) { close(); }

// On an error code or a reply without a readable body it returns early, leaving the typed text in
// place so the player can correct it.
void QMRewardCodeDialog::onReqUseRewardCode(const QMHttpResponse& response) {
    if (response.rstCode != 0) return; // the transport shows the server's message
    const auto* reply = response.body<pb::OnReqUseRewardCodeData>();
    if (!reply) return;
    std::vector<Reward> rewards;
    rewards.reserve(reply->rewards_size());
    // Each reward is copied into the game's own Reward as main type, sub type and count, in that
    // order.
    for (const auto& r : reply->rewards()) rewards.push_back(Reward{r.maintype(), r.subtype(), r.count()});
    QMSharedInterface::getInstance()->showAwards(rewards);
    input_->setString("");
}
