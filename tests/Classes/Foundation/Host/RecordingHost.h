#pragma once
// A host for tests: answers from its fields, records every call, and can be
// told that a method is missing or fails.

#include "Classes/Foundation/Host/QMHost.h"

#include <map>
#include <string>
#include <vector>

namespace hosttest {

class RecordingHost : public QMHost {
public:
    // Per method name; a method not listed answers.
    std::map<std::string, HostCallStatus> status;

    std::string imei = "860000000000001";
    std::string imsi = "460001234567890";
    std::string iccid = "89860000000000000001";
    std::string version = "1.2.3";
    std::string channel = "10000000";
    std::string commonJniReply = "common";
    std::string baseInfo = "base";
    int secondEnsure = 7;
    int secondEnsureBtn = 5;

    // Method names in call order; the text arguments of Pay and Login.
    std::vector<std::string> calls;
    std::vector<std::string> pays;
    std::vector<std::string> logins;

    HostCallStatus Pay(const std::string& order) override;
    HostCallStatus Login(const std::string& text) override;
    HostCallStatus moreGame() override;
    HostAnswer<std::string> getImei() override { return text("getImei", imei); }
    HostAnswer<std::string> getImsi() override { return text("getImsi", imsi); }
    HostAnswer<std::string> getIccid() override { return text("getIccid", iccid); }
    HostAnswer<std::string> getVersion() override { return text("getVersion", version); }
    HostAnswer<std::string> getChannel() override { return text("getChannel", channel); }
    HostAnswer<std::string> commonJni(const std::string&) override { return text("commonJni", commonJniReply); }
    HostAnswer<std::string> getBaseInfo() override { return text("getBaseInfo", baseInfo); }
    HostAnswer<int> SecondEnsure() override { return number("SecondEnsure", secondEnsure); }
    HostAnswer<int> SecondEnsureBtn() override { return number("SecondEnsureBtn", secondEnsureBtn); }

private:
    HostCallStatus record(const std::string& method);
    HostAnswer<std::string> text(const std::string& method, const std::string& value);
    HostAnswer<int> number(const std::string& method, int value);
};

} // namespace hosttest
