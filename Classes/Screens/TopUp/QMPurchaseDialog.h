#pragma once
// The base of the small dialogs that sell something for real money (the quick
// top-up, the month card): shown once by their opener, their opening
// animation plays without holding the touches back, and closing them, or any
// purchase confirmed while they are open (EVENT_PAY_RESULT), removes them.

#include "Classes/Foundation/UI/QMStaticLayer.h"

class QMPurchaseDialog : public QMStaticLayer {
public:
    bool init() override;
    virtual void onPaySucceed(int eventId, void* payload);

protected:
    float onOpen() override;
    void onStaticEnter() override;
    void onStaticExit() override;
};
