/*
 * Gives purchase dialogs a shared life cycle: they listen for EVENT_PAY_RESULT from onStaticEnter
 * to onStaticExit, and its arrival closes them.
 */
#include "Classes/Screens/TopUp/QMPurchaseDialog.h"

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"

bool QMPurchaseDialog::init() {
    if (!QMStaticLayer::init()) return false;
    enableCloseToRemove();
    return true;
}

float QMPurchaseDialog::onOpen() {
    // The timeline is fetched on opening, so a derived dialog must have loaded its layout by then.
    playAnimation(getLayoutTimeline(), kOpenKey);
    return 0.0f;
}

void QMPurchaseDialog::onStaticEnter() {
    ObserverCenter::getInstance()->addObserver(this, &QMPurchaseDialog::onPaySucceed, EVENT_PAY_RESULT);
}

void QMPurchaseDialog::onStaticExit() { ObserverCenter::getInstance()->removeObserver(this, EVENT_PAY_RESULT); }

void QMPurchaseDialog::onPaySucceed(int, void*) { close(); }
