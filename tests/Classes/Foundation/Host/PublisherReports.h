#pragma once
// Records what the host reported to the publisher flows, one line per report:
// "paySucceed <order>", "payFailed", "loginSucceed <sid>", "loginFailed".

#include "Classes/Foundation/Host/QMPublisherListener.h"

#include <string>
#include <vector>

namespace hosttest {

class PublisherReports : public QMPublisherListener {
public:
    void loginSucceed(const std::string& sid) override { seen.push_back("loginSucceed " + sid); }
    void loginFailed() override { seen.push_back("loginFailed"); }
    void paySucceed(const std::string& orderId) override { seen.push_back("paySucceed " + orderId); }
    void payFailed() override { seen.push_back("payFailed"); }

    std::vector<std::string> seen;
};

} // namespace hosttest
