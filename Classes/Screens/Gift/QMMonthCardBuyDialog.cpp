/*
 * Wires a purchase page's two buttons: buying hands the fixed pay code to SdkManager and leaves
 * the dialog open, while the close button calls close directly.
 */
#include "Classes/Screens/Gift/QMMonthCardBuyDialog.h"

#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Sdk/SdkManager.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/Button.h"

QMMonthCardBuyDialog* QMMonthCardBuyDialog::create() { return engine::makeAutoreleased<QMMonthCardBuyDialog>(); }

bool QMMonthCardBuyDialog::init() {
    if (!QMPurchaseDialog::init()) return false;
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;

    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* bg = nodes.find("bg");
    auto* closeButton = nodes.find<engine::ui::Button>("btn_close", bg);
    auto* buy = nodes.find<engine::ui::Button>("btn_buy", bg);
    // This check comes before the first use of the buttons: a layout lacking one of them makes
    // init fail instead of dereferencing a null pointer.
    if (!nodes.complete()) return false;
    closeButton->addClickEventListener([this](engine::Ref* sender) { onClickBtnClose(sender); });
    buy->addClickEventListener([this](engine::Ref* sender) { onClickBtnBuy(sender); });
    return true;
}

void QMMonthCardBuyDialog::onClickBtnBuy(engine::Ref*) { SdkManager::getInstance()->pay(kMonthCardPayCode); }

void QMMonthCardBuyDialog::onClickBtnClose(engine::Ref*) { close(); }
