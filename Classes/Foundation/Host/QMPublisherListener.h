#pragma once
// Who hears how a publisher login or payment ended. The publisher flows
// (SdkManager) listen; the host's callbacks (QMHostCallbacks) tell them.

#include <string>

class QMPublisherListener {
public:
    virtual ~QMPublisherListener() = default;

    // sid: the login id the publisher issued.
    virtual void loginSucceed(const std::string& sid) = 0;
    virtual void loginFailed() = 0;
    // orderId: the order number the host paid.
    virtual void paySucceed(const std::string& orderId) = 0;
    virtual void payFailed() = 0;
};
